// What a hit does to any vehicle (the boss and the traffic alike): the health, its bar and smoke,
// and the burst of the wreck that takes its place.

#include <gtest/gtest.h>

#include <string>

#include "game/combat/vehicle_health.h"
#include "game/support/game_test.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace lf {
namespace {

class VehicleHealthTest : public test::GameTest {
  protected:
    void Build() {
        Scene([this](Engine& e) {
            GameObject& bar = e.CreateObject("Bar");
            bar_ = &bar.AddComponent<MeshRenderer>(Mesh::Box(Vector3::one()),
                                                   Material::Create("Bar", Color::white()));
            smoke_ = &bar.AddComponent<ParticleSystem>(ParticlePreset::Smoke);
        });
    }
    HealthShown Shown() { return {bar_, &smoke_->emission()}; }
    float Length() const { return bar_->transform().localScale().z; }
    bool Red() { return bar_->material().color() == Color::red(); }

    MeshRenderer* bar_ = nullptr;
    ParticleSystem* smoke_ = nullptr;
};

TEST_F(VehicleHealthTest, TheBarAndSmokeFollowTheHealthToTheWreck) {
    Build();
    struct Case {
        int health, full, change;
        int after;
        float length;
        bool red, smoking, wrecked;
    };
    const Case cases[] = {
        {100, 100, -20, 80, 40, false, false, false},
        {100, 200, -49, 51, 12, false, false, false},  // lengths in whole steps of the bar
        {60, 100, -11, 49, 24, true, true, false},     // badly hit: red and smoking
        {30, 100, -20, 10, 5, true, true, false},      // 10 left still drives
        {30, 100, -21, 9, 4, true, true, true},
        {20, 100, -100, -80, -40, true, true, true},  // an overkill
        {40, 100, 30, 70, 35, false, false, false},   // a heal, from a full green bar
        {0, 100, -20, 0, 0, false, true, true},       // nothing left: the bar goes
        {5, 0, -1, 4, 0, true, true, true},           // armed with no health: an empty bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.full) + " by " +
                     std::to_string(c.change));
        ShowFullHealth(Shown());
        int health = c.health;
        EXPECT_EQ(ChangeVehicleHealth(health, c.full, c.change, Shown()), c.wrecked);
        EXPECT_EQ(health, c.after);
        EXPECT_FLOAT_EQ(Length(), c.length);
        EXPECT_EQ(Red(), c.red);
        EXPECT_EQ(smoke_->emission().enabled, c.smoking);
    }
    ShowFullHealth(Shown());
    EXPECT_FLOAT_EQ(Length(), kHealthBarFull);
    EXPECT_EQ(bar_->material().color(), Color::green());
    EXPECT_FALSE(smoke_->emission().enabled);
    int health = 30;
    EXPECT_TRUE(ChangeVehicleHealth(health, 100, -25, {}));  // no bar, no smoke: the numbers only
    EXPECT_EQ(health, 5);
}

// A wreck: a piece turned a quarter to the right, and one under a part without a body.
class WreckBurstTest : public test::GameTest {
  protected:
    void Build() {
        Scene([this](Engine& e) {
            vehicle_ = &e.CreateObject("Vehicle").transform();
            GameObject& wreck = e.CreateObject("Wreck");
            wreck.transform().setPosition({0, 0, 50});
            turned_ = &Piece(e, "Turned", wreck.transform(), {-10, 0, 0});
            turned_->transform().setLocalRotation(Quaternion::Euler(0, 90, 0));
            GameObject& frame = e.CreateObject("Frame", &wreck.transform());
            nested_ = &Piece(e, "Nested", frame.transform(), {0, 0, 0});
            hidden_ = &Piece(e, "Hidden", wreck.transform(), {10, 0, 0});
            hidden_->gameObject().SetActive(false);
            wreck_ = &wreck;
        });
    }
    // Apart from the others, so that no two touch.
    static Rigidbody& Piece(Engine& e, std::string_view name, Transform& parent, Vector3 at) {
        GameObject& go = e.CreateObject(name, &parent);
        go.transform().setLocalPosition(at);
        auto& body = go.AddComponent<Rigidbody>();
        body.setUseGravity(false);
        go.AddComponent<BoxCollider>();
        return body;
    }

    Transform* vehicle_ = nullptr;
    GameObject* wreck_ = nullptr;
    Rigidbody *turned_ = nullptr, *nested_ = nullptr, *hidden_ = nullptr;
};

TEST_F(WreckBurstTest, PiecesFlyAlongTheVehiclesAxesOrEachAlongItsOwn) {
    Build();
    vehicle_->setRotation(Quaternion::Euler(0, -90, 0));  // the vehicle faced left (-x)
    Frames(1);
    BurstWreck(*wreck_, 500, 1000, vehicle_);
    Frames(1);
    for (Rigidbody* piece : {turned_, nested_}) {
        const Vector3 v = piece->velocity();
        EXPECT_GT(v.y, 1) << piece->gameObject().name();
        EXPECT_LT(v.x, -1) << piece->gameObject().name();
        EXPECT_NEAR(v.z, 0, 1e-3f) << piece->gameObject().name();
    }
    hidden_->gameObject().SetActive(true);
    Frames(1);
    EXPECT_NEAR(hidden_->velocity().magnitude(), 0, 1e-4f) << "a piece out of play stays put";

    for (Rigidbody* piece : {turned_, nested_, hidden_}) piece->setVelocity(Vector3::zero());
    BurstWreck(*wreck_, 500, 1000, nullptr);
    Frames(1);
    EXPECT_GT(turned_->velocity().x, 1);  // its own forward: right
    EXPECT_NEAR(turned_->velocity().z, 0, 1e-3f);
    for (Rigidbody* piece : {nested_, hidden_}) {
        EXPECT_GT(piece->velocity().z, 1) << piece->gameObject().name();
        EXPECT_GT(piece->velocity().y, 1) << piece->gameObject().name();
    }
}

}  // namespace
}  // namespace lf

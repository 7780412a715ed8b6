// Bombs: their damage from the first level's row, one explosion however often they are touched,
// eight seconds on the road, and the red blink shared by every bomb.

#include <gtest/gtest.h>

#include "game/combat/boss_fixture.h"
#include "platform/stats.h"
#include "support/case_names.h"

namespace lf::test {
namespace {

class BombTest : public BossFixture {
  protected:
    // A bomb `ahead` units in front of the car, in its lane.
    Bomb& Drop(float ahead) {
        const Vector3 at = car->position() + Vector3{0, 0.5f, ahead};
        GameObject& o = engine().Instantiate(*rt().resources().LoadPrefab("Test Bomb"), at,
                                             Quaternion::identity());
        return *o.GetComponent<Bomb>();
    }
    int Booms() {
        int n = 0;
        for (GameObject* o : rt().objects())
            n += o->name() == "Test Boom(Clone)" && !o->destroyPending();
        return n;
    }
};

struct DamageCase {
    float firstRow;
    int damage;
};

class BombDamage : public BombTest, public ::testing::WithParamInterface<DamageCase> {};

// On the second level, whose own factor would say otherwise.
TEST_P(BombDamage, FiftyPlusFiftyTimesTheFirstRowsFactor) {
    Row(0).banditDamageChange = GetParam().firstRow;
    Row(1).banditDamageChange = 3;
    prefs.SetInt("CurrentLevel", 1);
    Build();
    crash->totalHealth = 1000;
    Drop(6);
    Frames(30);
    EXPECT_EQ(Health(), 1000 - GetParam().damage);
    EXPECT_EQ(Booms(), 1);
    EXPECT_EQ(rt().Find("Test Bomb(Clone)"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Factors, BombDamage,
                         ::testing::Values(DamageCase{1, 100}, DamageCase{0.5f, 75},
                                           DamageCase{0, 50}),
                         [](const auto& info) {
                             return "FirstRow" + testing_names::Number(info.param.firstRow);
                         });

TEST_F(BombTest, ExplodesOnceHoweverOftenTheCarTouchesItAndOnlyForTheCar) {
    Build();
    crash->totalHealth = 1000;
    Bomb& bomb = Drop(200);
    GameObject& other = engine().CreateObject("Traffic");
    other.setTag("Car");
    bomb.OnTriggerEnter(other.AddComponent<BoxCollider>());
    EXPECT_EQ(Booms(), 0);
    Collider& body = *car->gameObject().GetComponent<Collider>();
    bomb.OnTriggerEnter(body);
    bomb.OnTriggerEnter(body);  // a second collider of the car in the same pass
    EXPECT_EQ(Health(), 900);
    EXPECT_EQ(Booms(), 1);
}

TEST_F(BombTest, LiesEightSecondsAndStillGoesOffAtSevenPointNine) {
    Build();
    crash->totalHealth = 1000;
    Drop(1000);
    Bomb& late = Drop(2000);
    Frames(474);  // 7.9 s
    ASSERT_NE(rt().Find("Test Bomb(Clone)"), nullptr);
    late.transform().setPosition(car->position() + Vector3{0, 0.5f, 1});
    Frames(3);
    EXPECT_EQ(Health(), 900);
    Frames(9);  // 8.1 s: the untouched one is gone too
    EXPECT_EQ(rt().Find("Test Bomb(Clone)"), nullptr);
    EXPECT_EQ(Booms(), 1);
}

// From opaque the red is clear after half a second and opaque again after a second; every
// renderer of the material blinks in step; shown again, it starts from opaque.
TEST_F(BombTest, BlinksOnceASecondFromOpaque) {
    Build();
    GameObject& held = engine().CreateObject("Held");
    held.AddComponent<MeshRenderer>(Mesh::Box(Vector3::one()), blink);
    auto& tick = held.AddComponent<BombTick>();
    Frames(1);
    const float frame = 2.0f / 60.0f;
    Frames(29);  // 0.5 s after the first step
    EXPECT_NEAR(blink->color().a, 0, frame);
    EXPECT_EQ(blink->color().r, 1);
    EXPECT_EQ(blink->color().g, 0);
    Frames(30);
    EXPECT_NEAR(blink->color().a, 1, frame);
    Frames(15);
    EXPECT_LT(blink->color().a, 0.6f);
    held.SetActive(false);
    held.SetActive(true);
    EXPECT_FLOAT_EQ(blink->color().a, 1);
    EXPECT_FLOAT_EQ(tick.c, 1);
    EXPECT_FALSE(tick.tick);
}

}  // namespace
}  // namespace lf::test

// The gunner: the aim point on the stick, the aim line's first hit, the firing cadence, the
// shoot pose, and the damage per shot from the upgrades and the level.

#include <gtest/gtest.h>

#include "game/combat/fire_line.h"
#include "game/combat/fire_target.h"
#include "game/combat/player_shooting.h"
#include "game/combat/traffic_health.h"
#include "game/support/game_test.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"
#include "support/case_names.h"

namespace lf::test {
namespace {

// Lets the player's gun run in whole frames and reads the outcome from the scene: health lost by
// the target, the end of the aim line, the animator's shoot flag. Build lays out the scene and
// keeps pointers into it, Stick moves the aim point sideways, and Frames gives the gun time to
// trace and fire by itself. Shots turns lost health back into a number of shots. The scene
// pointers are null until a scene is built, and upgrades and level factors have to be stored
// before that.
class GunnerTest : public GameTest {
  protected:
    GunnerTest() : params(&UseParams()) {}

    // A car at the origin with its gun 1.5 up, the aim point 40 ahead, and a target car in
    // the middle lane 20 ahead; walls only when asked.
    void Build(bool wall = false) {
        Scene([this, wall](Engine& e) {
            e.time().setTimeScale(1);
            car = &e.CreateObject("Car");
            car->setTag("Player");
            car->setLayer(8);
            GameObject& gunner = e.CreateObject("Gunner", &car->transform());
            rifleman = &gunner.AddComponent<Animator>();
            GameObject& muzzle = e.CreateObject("Muzzle", &gunner.transform());
            // From here, at (0, 1.5, 1), the line slopes down to the aim point at (0, 0, 40). It
            // is about 0.85 high at the target's rear face and 1.09 at the wall, well inside both
            // boxes, which span 0 to 2 and -1 to 3.
            muzzle.transform().setLocalPosition({0, 1.5f, 1});
            gun = &muzzle.AddComponent<PlayerShooting>();
            gun->rifleman = rifleman;
            GameObject& lineObject = e.CreateObject("Aim Line", &muzzle.transform());
            line = &lineObject.AddComponent<LineRenderer>();
            line->useWorldSpace = false;
            lineObject.AddComponent<FireLine>().fireLine = line;
            GameObject& aim = e.CreateObject("Fire Target");
            aimPoint = &aim.AddComponent<FireTarget>();
            aimPoint->min = -8;
            aimPoint->max = 8;
            aimPoint->distance = 40;
            target = &Vehicle(e, {0, 0, 20});
            if (wall) {
                GameObject& w = e.CreateObject("Wall");
                w.transform().setPosition({0, 1, 12});
                w.AddComponent<BoxCollider>().setSize({20, 4, 0.5f});
            }
        });
        Frames(1);
    }
    TrafficHealth& Vehicle(Engine& e, Vector3 at) {
        GameObject& v = e.CreateObject("Target");
        v.setTag("Car");
        v.setLayer(9);
        v.transform().setPosition(at);
        auto& box = v.AddComponent<BoxCollider>();
        box.setSize({2, 2, 4});
        box.setCenter({0, 1, 0});
        auto& h = v.AddComponent<TrafficHealth>();
        h.totalHealth = 10000;
        return h;
    }
    void Stick(float h) { engine().input().SetVirtualAxis("Horizontal", h); }
    // Each hit costs the target damagePerShot, so 120 lost at 20 a shot gives 6. Call it only
    // after Build, which creates both objects.
    int Shots() const { return (target->offHP - target->totalHealth) / gun->damagePerShot; }

    BanditParams* params;
    GameObject* car = nullptr;
    Animator* rifleman = nullptr;
    PlayerShooting* gun = nullptr;
    LineRenderer* line = nullptr;
    FireTarget* aimPoint = nullptr;
    TrafficHealth* target = nullptr;
};

struct StickCase {
    float axis;
    float x;
};

class AimPoint : public GunnerTest, public ::testing::WithParamInterface<StickCase> {};

// The bounds are world positions, not offsets from the car: with the car at x = 3, half stick
// still gives x = 4. Height is the car's own, and depth is its 100 plus the distance of 40.
TEST_P(AimPoint, FollowsTheStickBetweenItsBoundsAheadOfTheCar) {
    Build();
    car->transform().setPosition({3, 0.4f, 100});
    Stick(GetParam().axis);
    Frames(1);
    ExpectNear(aimPoint->transform().position(), {GetParam().x, 0.4f, 140});
}

INSTANTIATE_TEST_SUITE_P(Sticks, AimPoint,
                         ::testing::Values(StickCase{0, 0}, StickCase{-1, -8}, StickCase{1, 8},
                                           StickCase{0.5f, 4}, StickCase{2, 8}, StickCase{-3, -8}),
                         [](const auto& info) {
                             return "Stick" + testing_names::Number(info.param.axis);
                         });

TEST_F(GunnerTest, TheAimPointStaysWhereItIsOnceTheCarIsGone) {
    Build();
    Stick(1);
    Frames(1);
    const Vector3 before = aimPoint->transform().position();
    // The gunner, muzzle and line are children of the car and go with it. The aim point has no
    // parent, so it is still there to be checked.
    engine().DestroyImmediate(*car);
    Stick(-1);
    Frames(3);
    ExpectNear(aimPoint->transform().position(), before);
}

TEST_F(GunnerTest, FiresAtTheCadenceOnWhatLiesFirstOnTheLine) {
    Build();
    EXPECT_EQ(gun->damagePerShot, 20);
    int last = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        EXPECT_LE(Shots() - last, 1) << "two shots in frame " << frame;
        last = Shots();
    }
    // Six intervals of 0.15 s take 0.9 s of this one second; a seventh would end at 1.05 s.
    EXPECT_EQ(Shots(), 6);  // 0.15 s apart, counted from the frame of the last shot
    // The line ends on the car's rear face, in the line's own space.
    const Vector3 end = line->transform().TransformPoint(line->GetPosition(1));
    EXPECT_NEAR(end.z, 18, 0.05f);
}

TEST_F(GunnerTest, AWallOnTheLineStopsTheFire) {
    Build(true);
    Frames(60);
    EXPECT_EQ(Shots(), 0);
    const Vector3 end = line->transform().TransformPoint(line->GetPosition(1));
    // No shots could also mean that the gun aimed elsewhere. The line ending on the wall's near
    // face, 12 less half of 0.5, shows what stopped it.
    EXPECT_NEAR(end.z, 11.75f, 0.05f);
}

TEST_F(GunnerTest, WithNothingOnTheLineItEndsAtTheAimPoint) {
    Build();
    Stick(1);  // x = 8, clear of the car at x = 0
    Frames(30);
    // At the target's rear face, z = 18, the line is already about 3.5 to the side, while the
    // target reaches only 1 from the middle.
    EXPECT_EQ(Shots(), 0);
    ExpectNear(line->transform().TransformPoint(line->GetPosition(1)),
               aimPoint->transform().position(), 1e-3f);
}

TEST_F(GunnerTest, TheShootPoseLastsUntilItsDisplayTimeHasPassed) {
    Build();
    RaycastHit hit;
    gun->timer = 1;
    gun->Shooting(hit, false);
    EXPECT_TRUE(rifleman->GetBool("shoot"));
    EXPECT_FLOAT_EQ(gun->timer, 0);
    Frames(1);  // 1/60 s: not yet 0.02
    EXPECT_TRUE(rifleman->GetBool("shoot"));
    // Two frames make about 0.033 s: past the 0.02 of the pose, yet short of the 0.15 between
    // shots, so the gun does not fire by itself and raise the pose again.
    Frames(1);
    EXPECT_FALSE(rifleman->GetBool("shoot"));
    gun->Shooting(hit, false);  // too soon: nothing
    EXPECT_FALSE(rifleman->GetBool("shoot"));
}

struct DamageCase {
    int car;
    int step;  // -1: none stored
    int damage;
};

class PlayerDamage : public GunnerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PlayerDamage, TheBoughtStepOfTheSelectedCar) {
    const DamageCase c = GetParam();
    prefs.SetInt("CarID", c.car);
    if (c.step >= 0) prefs.SetInt("DamageUpgrade" + std::to_string(c.car), c.step);
    prefs.SetInt("DamageUpgrade0", 5);  // another car's step is not read
    Build();
    EXPECT_EQ(gun->damagePerShot, c.damage);
}

// Steps 2 and 6 give 24 and 32, two more per step over the base of 20. A stored 99 gives 20 again,
// as if nothing had been bought.
INSTANTIATE_TEST_SUITE_P(Steps, PlayerDamage,
                         ::testing::Values(DamageCase{2, -1, 20}, DamageCase{2, 2, 24},
                                           DamageCase{11, 6, 32}, DamageCase{2, 99, 20}),
                         [](const auto& info) {
                             const DamageCase& c = info.param;
                             return "Car" + std::to_string(c.car) + "Step" +
                                    (c.step < 0 ? std::string("None") : std::to_string(c.step));
                         });

struct BanditCase {
    float factor;
    int damage;
};

class BanditDamage : public GunnerTest, public ::testing::WithParamInterface<BanditCase> {};

// Needs no car, line or target: damagePerShot is read as soon as Scene returns, without the test
// running a frame.
TEST_P(BanditDamage, TheTemplatesDamageTimesTheLevelTruncated) {
    params->levels[0].banditDamageChange = GetParam().factor;
    Scene([this](Engine& e) {
        GameObject& g = e.CreateObject("Bandit Gunner");
        auto& shooting = g.AddComponent<PlayerShooting>();
        shooting.bandit = true;
        gun = &shooting;
    });
    EXPECT_EQ(gun->damagePerShot, GetParam().damage);
}

// 20 times 0.33 is 6.6 and gives 6, where rounding would give 7.
INSTANTIATE_TEST_SUITE_P(Factors, BanditDamage,
                         ::testing::Values(BanditCase{1.5f, 30}, BanditCase{0.33f, 6},
                                           BanditCase{1, 20}),
                         [](const auto& info) {
                             return "Factor" + testing_names::Number(info.param.factor);
                         });

}  // namespace
}  // namespace lf::test

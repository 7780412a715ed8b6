// A bandit's gunner: when it engages the player's car, the idle sweep, tracking at the tuning
// asset's speed, attacks and pauses, the first-level hint, and the spawn slot it gives back
// once it has fallen behind.

#include <gtest/gtest.h>

#include <cmath>

#include "game/combat/player_shooting.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/support/game_test.h"
#include "game/world/level_manager.h"
#include "game/world/spawn_point.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf::test {
namespace {

constexpr Vector3 kGun{0, 2, 200};

class BanditTest : public GameTest {
  protected:
    BanditTest() : params(&UseParams()) {
        rt().resources().RegisterPrefab("Test Car", [](GameObject& car) {
            car.setTag("Player");
            car.setLayer(8);
            auto& box = car.AddComponent<BoxCollider>();
            box.setSize({2, 1.4f, 4});
            box.setCenter({0, 0.7f, 0});
            car.AddComponent<FrontCrash>();
        });
    }

    // The player's car where the spawn point stands, the bandit's gunner at kGun (no car under
    // it: its rays look at layers 0 and 8 only), and the managers it talks to.
    void Build(Vector3 carAt, bool wall = false) {
        Scene([this, carAt, wall](Engine& e) {
            manager = &e.CreateObject("Level Manager").AddComponent<LevelManager>();
            manager->cars = {"Hatch"};
            manager->timerDistance = 1e9f;  // no spawn ticks
            score = &e.CreateObject("Score Manager").AddComponent<ScoreManager>();
            score->avoid = &e.CreateObject("Hint").AddComponent<Text>();
            score->avoid->gameObject().SetActive(false);
            GameObject& spawnAt = e.CreateObject("Spawn Point");
            spawnAt.transform().setPosition(carAt);
            spawnAt.AddComponent<SpawnPoint>().cars = {e.resources().LoadPrefab("Test Car")};
            GameObject& g = e.CreateObject("Bandit Gunner");
            g.transform().setPosition(kGun);
            g.transform().setRotation(Quaternion::Euler(0, 180, 0));
            gun = &g.AddComponent<PlayerShooting>();
            gun->bandit = true;
            GameObject& lineObject = e.CreateObject("Line", &g.transform());
            line = &lineObject.AddComponent<LineRenderer>();
            line->useWorldSpace = false;
            gun->banditLine = line;
            if (wall) {
                GameObject& w = e.CreateObject("Wall");
                w.transform().setPosition({carAt.x, 1, (carAt.z + kGun.z) * 0.5f});
                w.AddComponent<BoxCollider>().setSize({20, 6, 0.5f});
            }
        });
        engine().time().setTimeScale(1);
        gun->InitBandit();
        Frames(2);  // the colliders are in the world from the first fixed step
        car = SpawnPoint::Instance(engine())->player.get();
        crash = car->gameObject().GetComponent<FrontCrash>();
    }

    Vector3 LineEnd() const { return line->WorldPosition(1); }
    void PutCar(Vector3 at) { car->setPosition(at); }

    BanditParams* params;
    LevelManager* manager = nullptr;
    ScoreManager* score = nullptr;
    PlayerShooting* gun = nullptr;
    LineRenderer* line = nullptr;
    Transform* car = nullptr;
    FrontCrash* crash = nullptr;
};

TEST_F(BanditTest, ArmingAimsStraightBehindAndTwoUnitsLower) {
    Build({30, 0, 250});  // ahead of the bandit: not engaged
    gun->InitBandit();
    ExpectNear(gun->banditTarget, {0, 0, 100});
    ExpectNear(LineEnd(), {0, 0, 100}, 1e-3f);
    EXPECT_FALSE(gun->checkD);
}

struct ReachCase {
    const char* name;
    Vector3 car;
    bool engaged;
};

class Reach : public BanditTest, public ::testing::WithParamInterface<ReachCase> {};

// Engaged, the aim point turns towards the car (+x here); idle, it sweeps towards -x first.
TEST_P(Reach, OnlyWithinRangeAndBehindBothStrictly) {
    Build({0, 0, 300});
    params->rotateSpeed = 6;
    PutCar(GetParam().car);
    Frames(1);
    gun->InitBandit();
    const float before = gun->banditTarget.x;
    Frames(1);
    EXPECT_EQ(gun->banditTarget.x > before, GetParam().engaged) << gun->banditTarget.x;
}

INSTANTIATE_TEST_SUITE_P(Distances, Reach,
                         ::testing::Values(ReachCase{"ExactlyAtRange", {60, 2, 120}, false},
                                           ReachCase{"JustInside", {60, 2, 120.1f}, true},
                                           ReachCase{"LevelInZ", {10, 2, 200}, false},
                                           ReachCase{"JustBehind", {10, 2, 199.9f}, true},
                                           ReachCase{"Ahead", {10, 2, 230}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BanditTest, TheIdleSweepTurnsBeyondFiveUnitsEitherSideAtSevenUnitsASecond) {
    Build({0, 0, 260});
    const float step = 7.0f / 60.0f;
    std::vector<float> turns;
    float last = gun->banditTarget.x;
    bool towardsPlus = false;
    for (int frame = 0; frame < 400; ++frame) {
        Frames(1);
        const float x = gun->banditTarget.x;
        EXPECT_NEAR(std::fabs(x - last), step, 1e-4f);
        EXPECT_FLOAT_EQ(gun->banditTarget.z, kGun.z - gun->range);
        if ((x > last) != towardsPlus) {
            turns.push_back(last);
            towardsPlus = x > last;
        }
        last = x;
    }
    ASSERT_GE(turns.size(), 4u);
    EXPECT_LT(turns[0], -5.0f);  // first towards -x, as pendulum starts false
    for (std::size_t i = 0; i < turns.size(); ++i) {
        EXPECT_GT(std::fabs(turns[i]), 5.0f) << "turn " << i;
        EXPECT_LE(std::fabs(turns[i]), 5.0f + step + 1e-4f) << "turn " << i;
        if (i > 0) {
            EXPECT_LT(turns[i] * turns[i - 1], 0) << "turn " << i;
        }
    }
    // The sweep never fires.
    EXPECT_EQ(crash->totalHealth, 100);
    EXPECT_FALSE(gun->attack);
}

TEST_F(BanditTest, TracksTheCarAtOneUnitASecond) {
    params->levels[0].banditDamageChange = 0;  // a harmless gun: the car must stay
    Build({0, 0, 150});
    const Vector3 aim = car->position() + Vector3::up();
    gun->banditTarget = aim + Vector3{3, 0, 0};
    Frames(179);
    EXPECT_GT(Vector3::Distance(gun->banditTarget, aim), 0.01f);
    Frames(1);
    EXPECT_LT(Vector3::Distance(gun->banditTarget, aim), 1e-3f);
}

// The car stands on the bandit's line: an attack of attackTime fires at the cadence, the pause
// of waitTime that follows never does, then the next attack begins.
TEST_F(BanditTest, AttacksAndPausesInTurnHurtingTheCarOnlyWhileAttacking) {
    params->attackTime = 1;
    params->waitTime = 1.5f;
    Build({0, 0, 150});
    crash->totalHealth = 100000;
    const int perShot = gun->damagePerShot;
    ASSERT_EQ(perShot, 20);
    int health = crash->totalHealth;
    int shots = 0;
    std::vector<int> shotFrames;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Frames(1);
        const int lost = health - crash->totalHealth;
        EXPECT_TRUE(lost == 0 || lost == perShot) << "frame " << frame;
        if (lost) shotFrames.push_back(frame);
        shots += lost / perShot;
        health = crash->totalHealth;
    }
    ASSERT_FALSE(shotFrames.empty());
    // Two attacks of a second at 0.2 s a shot, a pause of 1.5 s between them.
    int gaps = 0;
    for (std::size_t i = 1; i < shotFrames.size(); ++i) {
        const int gap = shotFrames[i] - shotFrames[i - 1];
        EXPECT_GE(gap, 12);
        if (gap > 60) {
            ++gaps;
            EXPECT_GE(gap, 90) << "fired during the pause";
        }
    }
    EXPECT_GE(gaps, 1);
    EXPECT_GE(shots, 8);
    EXPECT_LE(shots, 16);
}

TEST_F(BanditTest, NeitherFiresNorTurnsWhileTheGameIsPaused) {
    Build({0, 0, 150});
    crash->totalHealth = 100000;
    Frames(20);
    ASSERT_TRUE(gun->attack);
    engine().time().setTimeScale(0);
    const int health = crash->totalHealth;
    const Vector3 aim = gun->banditTarget;
    Frames(120);
    EXPECT_EQ(crash->totalHealth, health);
    ExpectNear(gun->banditTarget, aim, 0);
}

TEST_F(BanditTest, AWallBetweenStopsTheLineAndNoAttackBegins) {
    Build({0, 0, 150}, true);
    Frames(120);
    EXPECT_FALSE(gun->attack);
    EXPECT_EQ(crash->totalHealth, 100);
    EXPECT_NEAR(LineEnd().z, 175.25f, 0.05f);
}

struct HintCase {
    int storedLevel;
    bool shown;
};

class Hint : public BanditTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(Hint, AvoidRayOnceAGunnerAndOnlyOnTheFirstLevel) {
    prefs.SetInt("CurrentLevel", GetParam().storedLevel);
    params->attackTime = 0.5f;
    params->waitTime = 0.5f;
    params->levels[1].banditDamageChange = 0;
    params->levels[0].banditDamageChange = 0;
    Build({0, 0, 150});
    Frames(2);
    EXPECT_EQ(score->avoid->gameObject().activeSelf(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(score->avoid->text, "AVOID RAY");
    }
    score->AvoidOff();
    // Further attacks, and a new arming of the same gunner, show nothing.
    gun->InitBandit();
    Frames(180);
    EXPECT_FALSE(score->avoid->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, Hint, ::testing::Values(HintCase{0, true}, HintCase{1, false}),
                         [](const auto& info) {
                             return "StoredLevel" + std::to_string(info.param.storedLevel);
                         });

TEST_F(BanditTest, FallingMoreThanTwentyBehindGivesTheSlotBackOncePerArming) {
    Build({0, 0, 220});
    manager->counterBandit = 2;
    PutCar({0, 0, 220});  // exactly 20 ahead of the bandit: not yet
    Frames(2);
    EXPECT_EQ(manager->counterBandit, 2);
    PutCar({0, 0, 220.01f});
    Frames(2);
    EXPECT_EQ(manager->counterBandit, 1);
    EXPECT_TRUE(gun->checkD);
    Frames(10);
    EXPECT_EQ(manager->counterBandit, 1);
    gun->InitBandit();  // spawned again, and still behind
    Frames(2);
    EXPECT_EQ(manager->counterBandit, 0);
}

TEST_F(BanditTest, WithTheCarGoneItDoesNothingAndKeepsItsLine) {
    Build({0, 0, 150});
    Frames(5);
    const Vector3 end = LineEnd();
    engine().DestroyImmediate(car->gameObject());
    Frames(30);
    ExpectNear(LineEnd(), end, 1e-4f);
}

}  // namespace
}  // namespace lf::test

// The boss: its lanes, health and bar, its end paid once, its bullets, its pace, and its states
// with their weighted choice, phase timings, bombs and hint.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/boss_fixture.h"
#include "platform/stats.h"
#include "support/case_names.h"

namespace lf::test {
namespace {

using State = Boss::StateBoss;

// What each frame of an aiming state did, by the state time its step saw.
struct Phases {
    float lastTracking = -1, firstShot = -1, lastShot = -1, left = -1;
};

class BossTest : public BossFixture {
  protected:
    Phases RunAiming(Boss& b) {
        Phases p;
        for (int frame = 0; frame < 600 && p.left < 0; ++frame) {
            const float t = b.timer;
            const float x = b.aimTarget.x, shotAt = b.attackTime;
            random.PushFloat(5);  // the next attack, whatever it is
            Frames(1);
            if (b.timer < t)
                p.left = t;  // the clock started again: a new state
            else if (b.aimTarget.x != x)
                p.lastTracking = t;
            if (b.attackTime != shotAt && p.left < 0) {
                if (p.firstShot < 0) p.firstShot = t;
                p.lastShot = t;
            }
        }
        return p;
    }

    // The boss out of its approach and standing 46 ahead in the middle lane, the car driving
    // clear of it (and of its bombs) at x = 13.
    Boss& Settled() {
        Build();
        car->setPosition({13, 0, car->position().z});
        Boss& b = Raise(0, 46);
        b.state = State::Move;
        b.targetMove = {0, b.transform().position().y, 46};
        b.curPoint = 1;
        return b;
    }
    // Enters `sb` as the choice would: the state clock starts afresh.
    void Enter(State sb) {
        boss->timer = 0;
        boss->ChangeState(sb);
    }
    int Weight(int i) const {
        const int w[] = {boss->bombC, boss->moveC, boss->aimC, boss->bombMoveC, boss->aimMoveC};
        return w[i];
    }
    float WinBar() const { return manager->valueToWin->normalizedValue(); }
    GameObject* Find(std::string_view name) { return rt().Find(name); }
    int Sent(std::string_view name) const {
        int n = 0;
        for (const std::string& e : analytics.events) n += e == name;
        return n;
    }
};

TEST_F(BossTest, LanesLieNineUnitsEitherSideOfWhereItWasRaised) {
    Build();
    const Boss& b = Raise(4);
    EXPECT_FLOAT_EQ(b.points[0], -5);
    EXPECT_FLOAT_EQ(b.points[1], 4);
    EXPECT_FLOAT_EQ(b.points[2], 13);
    EXPECT_FALSE(b.fireLine->enabled());
    // 80 behind and 1 above where it stood before its first frame.
    ExpectNear(b.aimTarget, b.transform().position() + Vector3{0, 1, -80}, 0.25f);
}

// Template health 100 at hpBossChange 2: hits of 20 shorten the bar, turn it red at 40 and
// destroy the boss with the tenth, which pays the level's reward once and wins the level.
TEST_F(BossTest, HealthBarWinBarAndAnEndPaidOnce) {
    Row().hpBossChange = 2;
    Row().coinsForBoss = 150;
    prefs.SetInt("TotalCoins", 40);
    Build();
    Boss& b = Raise();
    ASSERT_EQ(b.offHP, 200);
    EXPECT_EQ(b.awardedCoins, 150);
    const auto bar = [&] { return b.healthColor->transform().localScale().z; };
    const auto red = [&] { return b.healthColor->material().color() == Color::red(); };
    EXPECT_FLOAT_EQ(bar(), 50);
    b.ChangeHealth(20);
    EXPECT_EQ(b.totalHealth, 180);
    EXPECT_FLOAT_EQ(bar(), 45);
    EXPECT_FLOAT_EQ(WinBar(), 0);
    for (int hit = 2; hit <= 7; ++hit) b.ChangeHealth(20);
    EXPECT_FALSE(red());
    EXPECT_FALSE(b.damageParticle->emission().enabled);
    b.ChangeHealth(20);  // 40
    EXPECT_TRUE(red());
    EXPECT_TRUE(b.damageParticle->emission().enabled);
    b.ChangeHealth(20);  // 20
    EXPECT_FALSE(b.destroyed());
    EXPECT_NEAR(WinBar(), 0.8f, 1e-5f);
    b.ChangeHealth(20);
    EXPECT_TRUE(b.destroyed());
    EXPECT_NEAR(WinBar(), 0.9f, 1e-5f);
    b.ChangeHealth(20);  // the same frame: nothing more
    EXPECT_EQ(prefs.GetInt("TotalCoins", 0), 190);
    EXPECT_EQ(score->currentCoins, 150);
    EXPECT_EQ(rt().stats().Number("bosses"), 1);
    EXPECT_EQ(Sent("Level_0_Complete"), 1);
    EXPECT_EQ(prefs.GetInt("CurrentLevel", 0), 1);
    GameObject* wreck = Find("Test Wreck(Clone)");
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->GetComponentInChildren<TextMesh>()->text(), " + 150");
    Frames(2);
    EXPECT_EQ(Find("Test Boss(Clone)"), nullptr);
    std::vector<Rigidbody*> pieces;
    wreck->GetComponentsInChildren<Rigidbody>(pieces);
    ASSERT_EQ(pieces.size(), 2u);
    for (Rigidbody* piece : pieces) {
        EXPECT_GT(piece->velocity().y, 1);  // thrown up and onwards along its own axes
        EXPECT_GT(piece->velocity().z, 1);
    }
}

TEST_F(BossTest, TenHealthLeftSurvivesAndTheNextHitDestroys) {
    Build();
    Boss& b = Raise();
    b.totalHealth = 30;
    b.ChangeHealth(20);
    EXPECT_EQ(b.totalHealth, 10);
    EXPECT_FALSE(b.destroyed());
    b.ChangeHealth(20);
    EXPECT_TRUE(b.destroyed());
}

struct BulletCase {
    float factor;
    int damage;
};

class Bullets : public BossTest, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(Bullets, BanditDamageChangeOfTheLevelTimesFifty) {
    Row().banditDamageChange = GetParam().factor;
    Build();
    Boss& b = Raise();
    crash->totalHealth = 1000;
    RaycastHit hit;
    hit.collider = car->gameObject().GetComponent<Collider>();
    b.timer = 1;
    b.Shooting(hit, true);
    EXPECT_EQ(Health(), 1000 - GetParam().damage);
    EXPECT_TRUE(b.rifleman->GetBool("shoot"));
    b.Shooting(hit, true);  // too soon after the last shot
    EXPECT_EQ(Health(), 1000 - GetParam().damage);
}

INSTANTIATE_TEST_SUITE_P(Factors, Bullets,
                         ::testing::Values(BulletCase{0.5f, 25}, BulletCase{1.25f, 62},
                                           BulletCase{1, 50}),
                         [](const auto& info) {
                             return "Factor" + testing_names::Number(info.param.factor);
                         });

TEST_F(BossTest, AShotAtAWallFiresWithoutDamageAndAStateChangeLowersTheRifle) {
    Build();
    GameObject& wall = engine().CreateObject("Wall");
    Boss& b = Raise();
    RaycastHit hit;
    hit.collider = &wall.AddComponent<BoxCollider>();
    b.timer = 1;
    b.Shooting(hit, true);
    EXPECT_EQ(Health(), 100);
    EXPECT_TRUE(b.rifleman->GetBool("shoot"));
    EXPECT_FLOAT_EQ(b.attackTime, 1.2f);
    random.PushFloat(5);
    b.ChangeState();
    EXPECT_FALSE(b.rifleman->GetBool("shoot"));
}

// 100 ahead at a third of the car's 30 units a second: the car closes in at 20, and the first
// attack is chosen once the boss is 45 ahead; from then on it keeps the car's pace.
TEST_F(BossTest, ApproachesAtAThirdOfThePlayersSpeed) {
    Build();
    Boss& b = Raise(0, 100);
    Frames(3);
    EXPECT_NEAR(b.car->velocity().z, kCarSpeed / 3, 1e-3f);
    random.PushFloat(25);  // weights 10, 0, 20: Aim
    int frames = 0;
    while (b.state == State::Start && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(b.state, State::Aim);
    EXPECT_NEAR(frames / 60.0f, 55.0f / 20.0f, 0.1f);
    EXPECT_LE(b.transform().position().z - car->position().z, 45.0f);
    Frames(3);
    EXPECT_NEAR(b.car->velocity().z, kCarSpeed, 1e-3f);
}

struct DrawCase {
    float draw;
    bool optional;  // the level offers MoveBomb and MoveAim
    State entered;
};

class FirstChoice : public BossTest, public ::testing::WithParamInterface<DrawCase> {};

// First weights 10, 0, 20 (and 10, 20): Move, weighing nothing, is never the first attack; a
// draw on a boundary takes the earlier entry.
TEST_P(FirstChoice, MoveIsNeverFirstAndBoundariesGoToTheEarlierEntry) {
    Row().moveAim = Row().moveDropBomb = GetParam().optional;
    Build();
    Boss& b = Raise();
    random.PushFloat(GetParam().draw);
    random.PushInts({0, 45});  // a lane and a distance, should it move
    b.ChangeState();
    EXPECT_EQ(b.state, GetParam().entered);
    EXPECT_TRUE(randomFailures.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Draws, FirstChoice,
    ::testing::Values(DrawCase{0, false, State::Bomb}, DrawCase{10, false, State::Bomb},
                      DrawCase{10.01f, false, State::Aim}, DrawCase{30, false, State::Aim},
                      DrawCase{30, true, State::Aim}, DrawCase{30.01f, true, State::MoveBomb},
                      DrawCase{40.01f, true, State::MoveAim}, DrawCase{60, true, State::MoveAim}),
    [](const auto& info) {
        return "Draw" + testing_names::Number(info.param.draw) +
               (info.param.optional ? "WithMoveStates" : "");
    });

struct WeightCase {
    State entered;
    std::array<int, 5> after;  // bomb, move, aim, bombMove, aimMove
};

class Weights : public BossTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(Weights, EnteringResetsItsOwnWeightAndRaisesTheOthers) {
    Build();
    Raise();
    random.PushInts({0, 45});
    Enter(GetParam().entered);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Weight(i), GetParam().after[i]) << "weight " << i;
}

std::string StateName(State state) {
    constexpr std::string_view kNames[] = {"Start", "Move", "Aim", "Bomb", "MoveAim", "MoveBomb"};
    return std::string(kNames[static_cast<int>(state)]);
}
INSTANTIATE_TEST_SUITE_P(FromTheStart, Weights,
                         ::testing::Values(WeightCase{State::Aim, {17, 7, 10, 20, 27}},
                                           WeightCase{State::Move, {17, 0, 30, 20, 27}},
                                           WeightCase{State::Bomb, {0, 7, 30, 20, 27}},
                                           WeightCase{State::MoveAim, {17, 7, 30, 20, 27}},
                                           WeightCase{State::MoveBomb, {17, 7, 30, 10, 27}}),
                         [](const auto& info) { return StateName(info.param.entered); });

TEST_F(BossTest, AMovingStateAlwaysTakesAnotherLaneFortyToFortyNineAhead) {
    Boss& b = Settled();
    random.PushInts({1, 1, 2, 47});
    Enter(State::Move);
    EXPECT_EQ(b.curPoint, 2);
    EXPECT_FLOAT_EQ(b.targetMove.x, 9);
    EXPECT_FLOAT_EQ(b.targetMove.z, 47);
    EXPECT_TRUE(randomFailures.empty());
    int frames = 0;
    while (b.state == State::Move && frames < 300) {
        random.PushFloat(5);  // the next attack: Bomb
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(b.state, State::Bomb);
    EXPECT_NEAR(b.transform().position().x, 9, 0.32f);
    EXPECT_NEAR(frames / 60.0f, 0.9f, 0.1f);  // 9 units across at 10 a second
}

TEST_F(BossTest, AChoiceWithNothingToChooseIsLoggedAndKeepsTheState) {
    Boss& b = Settled();
    b.bombC = b.moveC = b.aimC = 0;
    b.timer = 3;
    b.ChangeState();
    EXPECT_EQ(b.state, State::Move);
    EXPECT_FLOAT_EQ(b.timer, 0);
    EXPECT_EQ(b.nextState, -1);
    bool logged = false;
    for (const auto& line : log.lines()) logged |= line.text == "Wrong next State";
    EXPECT_TRUE(logged);
}

TEST_F(BossTest, AimAtSpeedTwoTracksForASecondFiresUntilThreeAndLeavesAfterFour) {
    Row().speedAim = 2;
    Boss& b = Settled();
    crash->totalHealth = 100000;
    Enter(State::Aim);
    EXPECT_TRUE(b.fireLine->enabled());
    EXPECT_FLOAT_EQ(b.fireLine->startWidth, 0.2f);  // full width from the start
    const Phases p = RunAiming(b);
    const float frame = 1 / 60.0f;
    EXPECT_LT(p.lastTracking, 1.0f);
    EXPECT_GE(p.lastTracking, 1.0f - 2 * frame);
    EXPECT_GE(p.firstShot, 1.0f);
    EXPECT_LT(p.firstShot, 1.0f + frame);
    EXPECT_LT(p.lastShot, 3.0f);
    EXPECT_GT(p.lastShot, 2.5f);
    EXPECT_GT(p.left, 4.0f);
    EXPECT_LE(p.left, 4.0f + frame + 1e-4f);
}

TEST_F(BossTest, MoveAimAtSpeedTwoTracksForOneAndAHalfSecondsAndFiresUntilThree) {
    Row().speedAim = 2;
    Row().moveAim = true;
    Boss& b = Settled();
    crash->totalHealth = 100000;
    random.PushInts({0, 45});
    Enter(State::MoveAim);
    const Phases p = RunAiming(b);
    const float frame = 1 / 60.0f;
    EXPECT_LT(p.lastTracking, 1.5f);
    EXPECT_GE(p.lastTracking, 1.5f - 2 * frame);
    EXPECT_GE(p.firstShot, 1.5f);
    EXPECT_LT(p.firstShot, 1.5f + frame);
    EXPECT_LT(p.lastShot, 3.0f);
    EXPECT_GT(p.left, 4.0f);  // and arrived in its new lane long before
}

struct BombCase {
    const char* name;
    State state;
    float bombTimer;
    float dropAt;      // the first step at or after this time drops
    float leaveAfter;  // the first step after this time leaves (the drop's own, at 6.5)
};

class BombTimings : public BossTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombTimings, HoldDropAndLeave) {
    const BombCase c = GetParam();
    Row().bombTimer = c.bombTimer;
    Row().moveDropBomb = true;
    Boss& b = Settled();
    random.PushFloat(0.5f);  // randomValue of the moving bomb state
    random.PushInts({0, 45});
    Enter(c.state);
    float dropped = -1, left = -1;
    for (int frame = 0; frame < 900 && left < 0; ++frame) {
        const float t = b.timer;
        const bool held = b.bombTick->activeSelf();
        random.PushFloat(5);
        random.PushInts({0, 45});
        Frames(1);
        if (dropped < 0 && Find("Test Bomb(Clone)")) {
            dropped = t;
            EXPECT_TRUE(held);
            EXPECT_FALSE(b.bombTick->activeSelf());
        }
        if (b.timer < t) left = t;
        if (dropped < 0 && t > 0) {
            EXPECT_TRUE(b.bombTick->activeSelf()) << "at " << t;
        }
    }
    const float frame = 1 / 60.0f;
    EXPECT_GE(dropped, c.dropAt);
    EXPECT_LT(dropped, c.dropAt + frame);
    EXPECT_GT(left, c.leaveAfter - 1e-4f);
    EXPECT_LE(left, c.leaveAfter + frame + 1e-4f);
    EXPECT_FALSE(b.bombDrop);
}

INSTANTIATE_TEST_SUITE_P(Timers, BombTimings,
                         ::testing::Values(BombCase{"Bomb3", State::Bomb, 3, 3, 8},
                                           BombCase{"MoveBomb3", State::MoveBomb, 3, 3.5f, 6},
                                           BombCase{"MoveBomb6", State::MoveBomb, 6, 6.5f, 6.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HintCase {
    const char* name;
    int storedLevel;
    State first;
    bool shown;
};

class BombHint : public BossTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(BombHint, AvoidBombOnTheFirstBombStateOfTheFirstLevelOnly) {
    prefs.SetInt("CurrentLevel", GetParam().storedLevel);
    Row(GetParam().storedLevel).moveDropBomb = true;
    Settled();
    random.PushInts({0, 45});
    Enter(GetParam().first);
    EXPECT_EQ(score->avoid->gameObject().activeSelf(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(score->avoid->text, "AVOID BOMB");
    }
    score->AvoidOff();
    Enter(State::Bomb);
    Enter(State::Bomb);
    EXPECT_EQ(score->avoid->gameObject().activeSelf(),
              GetParam().storedLevel == 0 && GetParam().first == State::MoveBomb);
}

INSTANTIATE_TEST_SUITE_P(Levels, BombHint,
                         ::testing::Values(HintCase{"FirstLevelBomb", 0, State::Bomb, true},
                                           HintCase{"FirstLevelMoveBomb", 0, State::MoveBomb,
                                                    false},
                                           HintCase{"SecondLevelBomb", 1, State::Bomb, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossTest, WithTheCarGoneMidAimItNeitherChangesNorFiresAndKeepsItsLine) {
    Boss& b = Settled();
    crash->totalHealth = 100000;
    Enter(State::Aim);
    Frames(90);  // firing
    const float t = b.timer, shotAt = b.attackTime;
    const Vector3 end = b.fireLine->GetPosition(1);
    engine().DestroyImmediate(car->gameObject());
    Frames(600);
    EXPECT_EQ(b.state, State::Aim);
    EXPECT_FLOAT_EQ(b.timer, t);
    EXPECT_FLOAT_EQ(b.attackTime, shotAt);
    ExpectNear(b.fireLine->GetPosition(1), end, 0);
}

// A double-boss level: the first boss's end starts the second wave, the second's wins.
TEST_F(BossTest, OnADoubleBossLevelTheSecondBossEndsTheLevel) {
    Row().doubleBoss = true;
    Row().killForWin = 4;
    Build();
    manager->bossSpawn = manager->bossCreated = manager->stop = true;
    Raise().ChangeHealth(1000);
    EXPECT_TRUE(score->secondBoss);
    EXPECT_FALSE(score->fin);
    EXPECT_FALSE(manager->bossCreated);
    EXPECT_FALSE(manager->bossSpawn);
    Frames(2);
    Raise().ChangeHealth(1000);
    EXPECT_TRUE(score->fin);
    EXPECT_EQ(prefs.GetInt("CurrentLevel", 0), 1);
    EXPECT_EQ(rt().stats().Number("bosses"), 2);
}

// FREE RIDE: every boss starts a new wave; only the car's end ends the run, with the record.
TEST_F(BossTest, InFreeRideEveryBossStartsANewWave) {
    prefs.SetInt("CurrentLevel", 3);
    Build();
    for (int wave = 0; wave < 3; ++wave) {
        manager->bossCreated = true;
        Raise().ChangeHealth(1000);
        EXPECT_FALSE(score->fin);
        EXPECT_FALSE(manager->bossCreated);
        Frames(2);
    }
    crash->Hit(1000, FrontCrash::DeathFrom::Boss_Bullet);
    Frames(200);  // the end waits three seconds of real time
    EXPECT_TRUE(score->losePanel->activeSelf());
    EXPECT_TRUE(score->bestPanel->activeSelf());
    EXPECT_EQ(prefs.GetInt("CurrentLevel", 0), 3);
}

}  // namespace
}  // namespace lf::test

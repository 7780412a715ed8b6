// The level manager's progress side: the kill count of a wave, boss mode or a win at the
// target, the boss bar and the wave reset.

#include <gtest/gtest.h>

#include "game/run/run_fixture.h"
#include "platform/stats.h"
#include "support/case_names.h"

namespace lf::test {
namespace {

// Drives a level through CheckScore by hand, one call per destroyed vehicle, with no spawning or
// shooting needed. Tests that change the level's row do so before Build, since the kill bar's
// maximum is checked straight after it. The results are then read from the manager's flags and
// counters, the two bars, the score, the run statistics, the stored preferences and the sent
// events.
class ProgressTest : public RunFixture {
  protected:
    bool KillHandle() const { return level->valueToBoss->handleRect->gameObject().activeSelf(); }
    bool BossHandle() const { return level->valueToWin->handleRect->gameObject().activeSelf(); }
};

struct TargetCase {
    int killForWin;
    bool doubleBoss;
    // Kills expected per wave: killForWin itself, or half of it rounded down with two bosses, so 9
    // gives 4.
    int target;
};

class KillTarget : public ProgressTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(KillTarget, BanditKillsRaiseTheBossAtTheWaveTarget) {
    const TargetCase c = GetParam();
    Row().killForWin = c.killForWin;
    Row().doubleBoss = c.doubleBoss;
    Build();
    EXPECT_FLOAT_EQ(level->valueToBoss->maxValue(), static_cast<float>(c.target));
    EXPECT_TRUE(KillHandle());
    EXPECT_FALSE(BossHandle());
    // Stops one kill short of the target; with a target of 1 the body never runs and the first
    // kill raises the boss.
    for (int i = 1; i < c.target; ++i) {
        level->CheckScore(true);
        level->CheckScore(false);  // traffic never counts
        EXPECT_EQ(level->counterDestroy, i);
        EXPECT_FALSE(level->bossSpawn);
    }
    level->CheckScore(true);
    EXPECT_TRUE(level->stop);
    EXPECT_TRUE(level->bossSpawn);
    EXPECT_FALSE(KillHandle());
    EXPECT_TRUE(BossHandle());
    EXPECT_FALSE(score->fin);
    level->CheckScore(true);  // after the target: ignored until the next wave
    EXPECT_EQ(level->counterDestroy, c.target);
    EXPECT_FLOAT_EQ(level->valueToBoss->value(), static_cast<float>(c.target));
    // The statistics still count the ignored kill: for a target of 3, kills is 2 + 1 + 1 = 4 and
    // destroyed, which includes traffic, is 4 + 1 + 1 = 6.
    EXPECT_EQ(engine().stats().Number("kills"), c.target + 1);
    EXPECT_EQ(engine().stats().Number("destroyed"), 2 * c.target);
}

INSTANTIATE_TEST_SUITE_P(Rows, KillTarget,
                         ::testing::Values(TargetCase{3, false, 3}, TargetCase{9, true, 4},
                                           TargetCase{1, false, 1}),
                         [](const auto& info) {
                             return "KillForWin" + std::to_string(info.param.killForWin) +
                                    (info.param.doubleBoss ? "TwoBosses" : "");
                         });

TEST_F(ProgressTest, ALevelWithoutBossIsWonAtItsTarget) {
    Row().killForWin = 2;
    Row().bossSpawn = false;
    Build();
    level->CheckScore(true);
    EXPECT_FALSE(score->fin);
    level->CheckScore(true);
    EXPECT_TRUE(score->fin);
    EXPECT_FALSE(level->bossSpawn);
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 1);
    EXPECT_EQ(Sent("Level_0_Complete"), 1);
    // A kill after the win must not send the completion event a second time.
    level->CheckScore(true);
    EXPECT_EQ(Sent("Level_0_Complete"), 1);
}

TEST_F(ProgressTest, TheBossBarFollowsTheBossAndANewWaveStartsAfresh) {
    Build();
    for (int i = 0; i < 3; ++i) level->CheckScore(true);
    level->ToWin(0.25f);
    EXPECT_FLOAT_EQ(level->valueToWin->normalizedValue(), 0.25f);
    // Set by hand so that Repeat has something to clear.
    level->bossCreated = true;
    level->counterBandit = 2;
    level->banditChance = 40;
    level->Repeat();
    EXPECT_FALSE(level->stop);
    EXPECT_FALSE(level->bossSpawn);
    EXPECT_FALSE(level->bossCreated);
    EXPECT_EQ(level->counterBandit, 0);
    // Unlike the counters, the chance built up so far survives into the next wave.
    EXPECT_EQ(level->banditChance, 40);
    EXPECT_FLOAT_EQ(level->valueToBoss->value(), 0);
    EXPECT_FLOAT_EQ(level->valueToWin->value(), 0);
    EXPECT_TRUE(KillHandle());
    EXPECT_FALSE(BossHandle());
    // Counting works again and starts from zero.
    level->CheckScore(true);
    EXPECT_EQ(level->counterDestroy, 1);
}

}  // namespace
}  // namespace lf::test

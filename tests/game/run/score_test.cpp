// The score manager: the run's coin counter, hints, and the end of a run with its waits,
// stored level, records and panels.

#include <gtest/gtest.h>

#include "game/run/run_fixture.h"
#include "game/run/score_animation.h"
#include "support/case_names.h"

namespace lf::test {
namespace {

// Drives the score manager through its public calls and checks what the player and the store see:
// label texts, panels, saved level and record, and analytics events. Most tests build the scene,
// call Finish and then step frames, because the panels come up about 180 frames (3 s of real time)
// later, while the level and the fin flag change within the call itself. Values a run would read
// from the store are set before Build, and the values a run produces, such as the distance, are
// often written in by hand.
class ScoreTest : public RunFixture {};

TEST_F(ScoreTest, CoinCounterShowsTheRunsCoins) {
    Build();
    EXPECT_EQ(score->currentScoreText->text, "0");
    score->AddCurrentCoins(10);
    EXPECT_EQ(score->currentScoreText->text, "10");
    score->AddCurrentCoins(25);
    EXPECT_EQ(score->currentScoreText->text, "35");
}

TEST_F(ScoreTest, WinningRaisesTheLevelAtOnceThenSlowsFreezesAndShowsTheBalance) {
    prefs.SetInt("TotalCoins", 480);
    Build();
    // At time scale 2 a wait in game time would be over after 60 frames, so the checks at frames
    // 118 and 122 also prove that the 2 s wait runs on real time.
    engine().time().setTimeScale(2);
    score->Finish(true);
    EXPECT_EQ(Sent("Level_0_Complete"), 1);
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 1);
    EXPECT_TRUE(menu->isFinished);
    // Waits of real time: 2 s at play speed, 1 s at time scale 1, then frozen.
    Frames(118);
    EXPECT_EQ(scale(), 2);
    Frames(4);
    EXPECT_EQ(scale(), 1);
    EXPECT_FALSE(Shown(score->winPanel));
    Frames(56);
    EXPECT_EQ(scale(), 1);
    Frames(4);
    EXPECT_EQ(scale(), 0);
    EXPECT_TRUE(Shown(score->winPanel));
    EXPECT_FALSE(Shown(score->losePanel));
    EXPECT_EQ(score->totalScoreWin->text, "480");
    EXPECT_FALSE(Shown(score->bestPanel));  // not the last level
}

TEST_F(ScoreTest, ARunEndsOnceAndALossKeepsTheLevel) {
    prefs.SetInt("CurrentLevel", 1);
    Build();
    score->Finish(false);
    // The first result stands: had this win counted, the stored level would have gone from 1 to 2
    // and a second event would have been sent.
    score->Finish(true);
    score->Finish(false);
    Frames(200);
    EXPECT_TRUE(Shown(score->losePanel));
    EXPECT_FALSE(Shown(score->winPanel));
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 1);
    EXPECT_EQ(analytics.events.size(), 1u);  // the level's start only
}

TEST_F(ScoreTest, ADoubleBossLevelEndsWithItsSecondBoss) {
    Row(0).doubleBoss = true;
    Build();
    // Stands in for a wave whose boss is already out, so the reset after the first win can be
    // seen.
    level->bossSpawn = true;
    level->counterDestroy = 1;
    score->Finish(true);
    EXPECT_TRUE(score->secondBoss);
    EXPECT_FALSE(score->fin);
    EXPECT_FALSE(level->bossSpawn);  // a new wave
    EXPECT_EQ(level->counterDestroy, 0);
    score->Finish(true);
    EXPECT_TRUE(score->fin);
    // The two wins raise the level by one altogether, from 0 to 1.
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 1);
}

TEST_F(ScoreTest, FreeRideBossesStartNewWavesAndOnlyALossEndsTheRun) {
    // Level 2 is the last one with an end to win, so 3 means FREE RIDE.
    prefs.SetInt("CurrentLevel", 3);
    Build();
    for (int i = 0; i < 3; ++i) {
        level->bossCreated = true;
        score->Finish(true);
        EXPECT_FALSE(level->bossCreated);
        EXPECT_FALSE(score->fin);
    }
    score->Finish(false);
    Frames(200);
    EXPECT_TRUE(Shown(score->losePanel));
    EXPECT_TRUE(Shown(score->bestPanel));
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(Sent("Level_Free_Ride_Start"), 1);
    for (const std::string& e : analytics.events) EXPECT_EQ(e.find("Complete"), std::string::npos);
}

struct RecordCase {
    float stored;
    float driven;
    const char* shown;
    float kept;
};

class RecordTest : public RunFixture, public ::testing::WithParamInterface<RecordCase> {};

// An old record shows as "##.00", a new one in the general format.
TEST_P(RecordTest, FreeRideDeathShowsAndKeepsTheBestDistance) {
    const RecordCase c = GetParam();
    prefs.SetInt("CurrentLevel", 3);
    prefs.SetFloat("BestKM", c.stored);
    Build();
    // The value lasts through the frames below because the distance is recounted from the car's
    // position only while its text is shown.
    score->current = c.driven;
    score->Finish(false);
    Frames(200);
    EXPECT_EQ(score->bestRecord->text, c.shown);
    EXPECT_FLOAT_EQ(prefs.GetFloat("BestKM"), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordTest,
    ::testing::Values(RecordCase{2.5f, 1.8f, "2.50", 2.5f}, RecordCase{2.5f, 2.5f, "2.5", 2.5f},
                      RecordCase{2.5f, 3.25f, "3.25", 3.25f}, RecordCase{0, 0, "0", 0},
                      RecordCase{0, 0.75f, "0.75", 0.75f}),
    [](const auto& info) {
        using testing_names::Number;
        // Test names must be unique, so both distances go in: three cases share the stored 2.5.
        return "Best" + Number(info.param.stored) + "Driven" + Number(info.param.driven);
    });

TEST_F(ScoreTest, WinningTheLastLevelShowsTheRecordPanel) {
    prefs.SetInt("CurrentLevel", 2);
    Build();
    score->current = 1.2f;
    score->Finish(true);
    Frames(200);
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 3);
    EXPECT_TRUE(Shown(score->winPanel));
    EXPECT_TRUE(Shown(score->bestPanel));
    EXPECT_EQ(score->bestRecord->text, "1.2");
}

TEST_F(ScoreTest, DistanceCountsWholeUnitsWhileItsTextIsShown) {
    Build();
    score->distanceText = &engine().CreateObject("Km").AddComponent<Text>();
    Frames(1);  // the player is found at the end of the first frame
    // The fraction is dropped, not rounded: 1234.9 counts as 1234 units, giving 1.234, which the
    // text cuts to two decimals.
    player->transform().setPosition({0, 0, 1234.9f});
    Frames(1);
    EXPECT_FLOAT_EQ(score->current, 1.234f);
    EXPECT_EQ(score->distanceText->text, "1.23");
    score->distanceText->gameObject().SetActive(false);
    player->transform().setPosition({0, 0, 5000});
    Frames(1);
    EXPECT_FLOAT_EQ(score->current, 1.234f);
}

TEST_F(ScoreTest, HintShowsForFiveSecondsOfGameTime) {
    Build();
    engine().time().setTimeScale(2);
    score->Avoid("AVOID RAY");
    EXPECT_TRUE(score->avoid->gameObject().activeSelf());
    EXPECT_EQ(score->avoid->text, "AVOID RAY");
    Frames(148);  // 2.47 s of real time, 4.93 s of game time
    EXPECT_TRUE(score->avoid->gameObject().activeSelf());
    // Frame 152 is 5.07 s of game time, just past the limit of 150 frames at time scale 2.
    Frames(4);
    EXPECT_FALSE(score->avoid->gameObject().activeSelf());
}

TEST_F(ScoreTest, CoinTextStartsFromItsPlaceEachTimeItIsSwitchedOn) {
    Build();
    GameObject& text = engine().CreateObject("Amount", &player->transform());
    text.transform().setLocalPosition({0, 1, 0});
    auto& rise = text.AddComponent<ScoreAnimation>();
    rise.value = 3;
    engine().time().setTimeScale(1);
    Frames(60);
    EXPECT_NEAR(text.transform().localPosition().y, 4, 0.1f);
    // Switching off and on again must put the text back at height 1; otherwise a reused text would
    // start its next rise from about 4.
    rise.setEnabled(false);
    rise.setEnabled(true);
    EXPECT_FLOAT_EQ(text.transform().localPosition().y, 1);
}

TEST(SaturatingAdd, HoldsAtTheIntRange) {
    // The true sum, 2147484000, is 353 over the largest int, so the result stays at that limit
    // instead of overflowing.
    EXPECT_EQ(SaturatingAdd(2147483000, 1000), 2147483647);
    EXPECT_EQ(SaturatingAdd(-2147483000, -1000), -2147483647 - 1);
    EXPECT_EQ(SaturatingAdd(10, 25), 35);
}

}  // namespace
}  // namespace lf::test

// The bot fights whole levels to their end: the first level through its boss to the win, and a
// double-boss level through both of its bosses. What the run reports agrees with what it stored.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "bot_run.h"
#include "game/run/coin_flight.h"
#include "game/run/score_manager.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {
namespace {

constexpr int kMaxFrames = 60 * 60 * 4;  // four minutes of play

// Plays the stored level from a fresh store until its panel is up; false if it never came.
bool PlayToThePanel(test::HeadlessGame<>& run) {
    if (!run.rt().StartScene("Level")) return false;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        run.Frames();
        auto* score = run.rt().FindObjectOfType<ScoreManager>();
        if (score && score->fin && run.rt().time().timeScale() == 0) return true;
    }
    return false;
}

std::string Text(const Stats& stats, std::string_view key) {
    const auto* v = stats.Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string();
}

int Count(const std::vector<std::string>& events, std::string_view name) {
    int n = 0;
    for (const std::string& e : events) n += e == name;
    return n;
}

TEST(BossRun, TheBotBeatsTheFirstLevelsBossAndTheStoreAgrees) {
    test::HeadlessGame<> run(4, test::BotRun());
    ASSERT_TRUE(PlayToThePanel(run));
    auto* score = run.rt().FindObjectOfType<ScoreManager>();
    Stats& stats = run.rt().stats();
    ASSERT_TRUE(score->winPanel->activeSelf()) << "lost to " << Text(stats, "death");
    EXPECT_EQ(Text(stats, "outcome"), "win");
    EXPECT_EQ(stats.Number("bosses"), 1);
    EXPECT_EQ(stats.Number("waves"), 1);
    EXPECT_GE(stats.Number("kills"), 3);
    const auto& events = run.analytics.events;
    EXPECT_EQ(Count(events, "Level_1_Start"), 1);
    EXPECT_EQ(Count(events, "Level_0_Complete"), 1);
    for (const std::string& e : events) EXPECT_NE(e.rfind("Death_", 0), 0u) << e;
    EXPECT_EQ(run.prefs.GetInt("CurrentLevel", 0), 1);
    // Every coin went into the store as it was collected, the boss's reward among them.
    const int total = run.prefs.GetInt("TotalCoins", 0);
    EXPECT_EQ(total, score->currentCoins);
    EXPECT_EQ(total, stats.Number("coins"));
    EXPECT_GE(total, 150);
    // The panel's figures are the run's; its coins fly into the balance (here they land at once).
    EXPECT_EQ(score->winFigures.coins->text, "+" + std::to_string(total));
    EXPECT_EQ(score->winFigures.bandits->text, std::to_string(int(stats.Number("kills"))));
    score->winFigures.flight->Finish();
    EXPECT_EQ(score->totalScoreWin->text, std::to_string(total));
    EXPECT_THAT(run.ErrorLines(), ::testing::IsEmpty());
}

TEST(BossRun, ADoubleBossLevelIsWonByItsSecondBoss) {
    test::HeadlessGame<> run(2, test::BotRun());
    const BanditParams& params = BanditParams::Instante(run.rt());
    int level = -1;
    for (int i = 0; i < params.levelCount() && level < 0; ++i)
        if (params.Level(i).doubleBoss && params.Level(i).bossSpawn) level = i;
    ASSERT_GE(level, 0);
    run.prefs.SetInt("CurrentLevel", level);
    ASSERT_TRUE(PlayToThePanel(run));
    auto* score = run.rt().FindObjectOfType<ScoreManager>();
    Stats& stats = run.rt().stats();
    ASSERT_TRUE(score->winPanel->activeSelf()) << "lost to " << Text(stats, "death");
    EXPECT_TRUE(score->secondBoss);
    EXPECT_EQ(stats.Number("bosses"), 2);
    EXPECT_EQ(stats.Number("waves"), 2);
    EXPECT_GE(stats.Number("kills"), 2 * WaveKillTarget(params.Level(level)));
    EXPECT_EQ(Count(run.analytics.events, "Level_" + std::to_string(level) + "_Complete"), 1);
    EXPECT_EQ(run.prefs.GetInt("CurrentLevel", 0), level + 1);
    EXPECT_THAT(run.ErrorLines(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace lf

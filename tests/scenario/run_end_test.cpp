// Runs that end, played whole: a seeded bot run of a level without a boss is won, and what the
// analytics file, the saved progress, the summary and the win panel say agree (the bot then
// plays on through the garage, which the program's run shows too); a car steered into the wall
// on the first level is lost once, with one death event.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/log.h"
#include "game/core/bandit_params.h"
#include "game/run/coin_flight.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/world/level_manager.h"
#include "platform/input.h"
#include "platform/stats.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/headless_game.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

constexpr int kBosslessLevel = 2;  // the shipped table's third row has no boss
constexpr std::uint64_t kSeed = 4;
constexpr int kFrames = 60 * 120;  // two minutes of real time: the win, then the frozen panel

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> EventNames(const std::string& jsonl) {
    std::vector<std::string> names;
    std::istringstream lines(jsonl);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) names.push_back(nlohmann::json::parse(line)["name"]);
    return names;
}

TEST(BosslessLevel, TheProgramsWinAgreesInFileProgressAndSummary) {
    const fs::path dir = fs::temp_directory_path() / ("lf_win_" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string command =
        std::string("'") + LANEFIRE_BINARY + "' --headless --autoplay --scene Level --level " +
        std::to_string(kBosslessLevel) + " --seed " + std::to_string(kSeed) + " --frames " +
        std::to_string(kFrames) + " --data-dir '" + dir.string() + "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string stdoutText;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) stdoutText.append(buf, n);
    ASSERT_EQ(pclose(out), 0) << command;
    while (!stdoutText.empty() && stdoutText.back() == '\n') stdoutText.pop_back();
    const nlohmann::json summary =
        nlohmann::json::parse(stdoutText.substr(stdoutText.rfind('\n') + 1));

    // The bot plays on after its win (garage, next level), so the run of interest is the first.
    const std::vector<std::string> events = EventNames(ReadFile(dir / "analytics.jsonl"));
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "Level_3_Start");
    EXPECT_EQ(events[1], "Level_2_Complete");
    EXPECT_GE(summary["levels_won"].get<int>(), 1);
    {
        MemoryLog log;
        SqlitePrefs prefs(dir / "prefs.db", log);
        EXPECT_GE(prefs.GetInt("CurrentLevel"), kBosslessLevel + 1);
        EXPECT_EQ(prefs.GetInt("CurrentLevel"), kBosslessLevel + summary["levels_won"].get<int>());
    }
    fs::remove_all(dir);
}

test::HeadlessOptions Bot() {
    test::HeadlessOptions o;
    o.autoplay = true;
    o.logLevel = LogLevel::Info;
    return o;
}

TEST(BosslessLevel, TheWinPanelShowsTheBalanceTheRunLeftStored) {
    test::HeadlessGame<> run(kSeed, Bot());
    run.prefs.SetInt("CurrentLevel", kBosslessLevel);
    run.prefs.SetInt("TotalCoins", 1000);  // an earlier balance
    ASSERT_TRUE(run.rt().StartScene("Level"));
    ScoreManager* score = run.rt().FindObjectOfType<ScoreManager>();
    // Until the panel is up: the bot then goes back to the garage on its own.
    for (int i = 0; i < kFrames && !score->winPanel->activeSelf(); ++i) run.Frames();
    ASSERT_TRUE(score->fin);
    EXPECT_TRUE(score->winPanel->activeSelf());
    EXPECT_FALSE(score->losePanel->activeSelf());
    EXPECT_EQ(run.rt().time().timeScale(), 0);
    EXPECT_EQ(run.prefs.GetInt("TotalCoins"), 1000 + score->currentCoins);
    score->winFigures.flight->Finish();  // the run's coins land in the balance at once
    EXPECT_EQ(score->totalScoreWin->text, std::to_string(1000 + score->currentCoins));
    EXPECT_EQ(score->currentScoreText->text, std::to_string(score->currentCoins));
    EXPECT_EQ(run.prefs.GetInt("CurrentLevel"), kBosslessLevel + 1);
    EXPECT_EQ(run.analytics.events.back(), "Level_2_Complete");
    EXPECT_THAT(run.ErrorLines(), ::testing::IsEmpty());
}

// The first level has no wall deaths: every contact costs 5 and throws the car back. A car steered
// at the wall again and again (a half-second pull to the left, then a let-go) is wrecked by it.
TEST(IntoTheWall, TheRunIsLostOnceWithOneDeathEvent) {
    test::HeadlessGame<> run(5, test::HeadlessOptions{});
    ASSERT_FALSE(BanditParams::Instante(run.rt()).Level(0).bortDeath);
    ASSERT_TRUE(run.rt().StartScene("Level"));
    LevelManager::Instance(run.rt())->timerDistance = 1e9f;  // an empty road: only the wall
    run.rt().input().SetVirtualAxis("Horizontal", 1);
    ScoreManager* score = run.rt().FindObjectOfType<ScoreManager>();
    for (int i = 0; i < 60 * 90 && !score->fin; ++i) {
        run.rt().input().SetKey(Key::Left, i % 60 < 30);
        run.Frames();
    }
    run.rt().input().SetKey(Key::Left, false);
    ASSERT_TRUE(score->fin);
    run.Frames(60 * 5);
    int deaths = 0;
    for (const std::string& e : run.analytics.events) deaths += e.rfind("Death_", 0) == 0;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(run.analytics.events.back(), "Death_bort_Wall");
    EXPECT_EQ(*std::get_if<std::string>(run.rt().stats().Find("outcome")), "loss");
    EXPECT_TRUE(score->losePanel->activeSelf());
    EXPECT_FALSE(score->winPanel->activeSelf());
    EXPECT_EQ(run.prefs.GetInt("CurrentLevel"), 0);
    EXPECT_EQ(run.rt().FindWithTag("Player"), nullptr);
    EXPECT_EQ(run.rt().stats().Number("health"), 0);
}

}  // namespace
}  // namespace lf

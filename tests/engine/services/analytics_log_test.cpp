/*
 * Checks the analytics sinks and the logs by feeding them events or messages and comparing what
 * they kept. The file-backed ones write below a temporary folder, which the tests read back line
 * by line and then delete. The ones in memory are queried directly. Two tests put an ordinary file
 * where a folder is needed, to show that a failed open does not stop the caller.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/analytics.h"
#include "engine/services/log.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// The process id keeps simultaneous runs apart, and the name keeps the tests of one run apart.
// Leftovers are deleted but the folder is not created, so a test that needs it must create it
// first.
fs::path TempDir(const char* name) {
    fs::path dir =
        fs::temp_directory_path() / ("lf_" + std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}

// A missing file gives an empty list, because the first getline fails.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Analytics, AppendsOneFlushedJsonLinePerEvent) {
    // Neither this folder nor its parent exists yet, so the sink has to create both. The cleanup
    // removes the parent.
    fs::path dir = TempDir("analytics") / "nested";
    MemoryLog log;
    double now = 0.0;
    {
        // The clock reads now by reference, so each assignment below sets the time of the next
        // event.
        FileAnalytics analytics(
            dir, [&] { return now; }, log);
        now = 1.5;
        analytics.CustomEvent("Level_1_Start");
        // Flushed per line: readable before the sink closes.
        EXPECT_EQ(ReadLines(dir / "analytics.jsonl"),
                  std::vector<std::string>{R"({"time": 1.5, "name": "Level_1_Start"})"});
        now = 20.25;
        analytics.CustomEvent("odd \"name\"\\\n\x01");
    }
    {
        FileAnalytics again(
            dir, [] { return 3.0; }, log);  // appends, never truncates
        again.CustomEvent("Death");
    }
    EXPECT_EQ(ReadLines(dir / "analytics.jsonl"),
              (std::vector<std::string>{R"({"time": 1.5, "name": "Level_1_Start"})",
                                        R"({"time": 20.25, "name": "odd \"name\"\\\n\u0001"})",
                                        R"({"time": 3, "name": "Death"})"}));
    EXPECT_TRUE(log.lines().empty());
    fs::remove_all(dir.parent_path());
}

TEST(Analytics, UnwritableFolderIsLoggedAndEventsAreDropped) {
    fs::path dir = TempDir("analytics_bad");
    fs::create_directories(dir);
    // A regular file in the folder's place makes the open fail whatever rights the user has, which
    // permission bits would not do for root.
    std::ofstream(dir / "file") << "x";
    MemoryLog log;
    FileAnalytics analytics(
        dir / "file", [] { return 0.0; }, log);
    analytics.CustomEvent("Nothing");
    EXPECT_TRUE(log.Contains("Analytics: cannot open", LogLevel::Warning));
    fs::remove_all(dir);
}

TEST(Analytics, RecorderKeepsNamesInOrder) {
    RecordingAnalytics rec;
    rec.CustomEvent("A");
    rec.CustomEvent("B");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"A", "B"}));
}

TEST(Analytics, LineFormat) {
    EXPECT_EQ(AnalyticsLine(0.125, "x"), R"({"time": 0.125, "name": "x"})");
    // JSON has no way to write NaN, so the time falls back to 0 and the line stays parseable.
    EXPECT_EQ(AnalyticsLine(std::nan(""), "x"), R"({"time": 0, "name": "x"})");
    EXPECT_EQ(JsonQuoted("tab\there"), "\"tab\\there\"");
}

TEST(Log, MemoryLogFiltersByLevel) {
    MemoryLog log(LogLevel::Info);
    log.Debug("hidden");
    log.Info("Boss: Wrong next State");
    log.Error("bad thing");
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Boss: Wrong next State", "bad thing"}));
    EXPECT_TRUE(log.Contains("Wrong next State"));
    // The text was logged at Info, so asking for it at Warning finds nothing.
    EXPECT_FALSE(log.Contains("Wrong next State", LogLevel::Warning));
    EXPECT_EQ(log.Count("bad", LogLevel::Error), 1);
    log.SetLevel(LogLevel::Debug);
    log.Debug("shown");
    EXPECT_TRUE(log.Contains("shown"));
    log.Clear();
    EXPECT_TRUE(log.lines().empty());
}

TEST(Log, SpdLogWritesTheFileAndCreatesItsFolder) {
    fs::path dir = TempDir("spdlog");
    fs::path file = dir / "state" / "lanefire.log";
    {
        // The inner scope destroys the log before the file is read, so the check does not depend
        // on when lines are flushed.
        SpdLog log(file, LogLevel::Info);
        EXPECT_TRUE(log.writesFile());
        log.Debug("below the level");
        log.Info("hello from the game");
        log.Warning("careful");
    }
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    // Searching instead of comparing whole lines leaves room for whatever precedes the level.
    EXPECT_NE(lines[0].find("[info] hello from the game"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("[warning] careful"), std::string::npos) << lines[1];
    fs::remove_all(dir);
}

TEST(Log, SpdLogWithoutAFileKeepsGoing) {
    fs::path dir = TempDir("spdlog_bad");
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    SpdLog log(dir / "file" / "lanefire.log");
    EXPECT_FALSE(log.writesFile());
    log.Info("still fine");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lf

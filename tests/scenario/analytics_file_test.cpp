// The program itself, run headless twice with one seed: the analytics file must come out the
// same, as its events are stamped with the runtime's clock rather than the wall clock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string RunAndReadAnalytics(const fs::path& dataDir) {
    std::string command = std::string("'") + LANEFIRE_BINARY +
                          "' --headless --autoplay --frames 3000 --seed 7 --data-dir '" +
                          dataDir.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dataDir / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AnalyticsFile, SeededHeadlessRunsWriteTheSameFile) {
    fs::path root = fs::temp_directory_path() / ("lf_analytics_runs_" + std::to_string(getpid()));
    fs::remove_all(root);
    std::string first = RunAndReadAnalytics(root / "first");
    std::string second = RunAndReadAnalytics(root / "second");
    fs::remove_all(root);

    EXPECT_NE(first.find("\"name\": \"Level_1_Start\""), std::string::npos) << first;
    EXPECT_EQ(first, second);
}

}  // namespace

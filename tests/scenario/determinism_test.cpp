// A seeded headless run of the bot replays bit for bit: twice in one process, against the
// golden hashes in determinism_golden.txt beside this file, which every build the tests run in
// (the optimised one, the sanitizer one, the arm64 one under qemu) must reproduce, and played
// back from its recording. What is hashed: tests/golden/golden_run.h.
//
// A change to the simulation made on purpose changes the golden hashes. Regenerate them with
//   LANEFIRE_UPDATE_GOLDEN=1 build/tests/scenario/test_scenario --gtest_filter='*GoldenRun*'
// and commit the file with the change (on a rebase conflict in it, regenerate it too).
// LANEFIRE_DETERMINISM_TRACE=DIR writes what is hashed as text to DIR/<map>.txt, so two builds
// or two commits can be diffed to find the first body that parts.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replay/tape.h"
#include "golden/golden_run.h"

namespace lf {
namespace {

using golden::Play;
using golden::Recording;

TEST(Determinism, TheSameSeedGivesTheSameRunInOneProcess) {
    const Recording a = Play(BanditParams::Maps::City, 3, 3);
    EXPECT_EQ(a.entries, Play(BanditParams::Maps::City, 3, 3).entries);
    const Recording other = Play(BanditParams::Maps::City, 4, 3);
    EXPECT_NE(a.entries.front(), other.entries.front());
    EXPECT_NE(a.summary, other.summary);
}

// ---- the golden file: "<map> <entry> <entry> ..." lines, '#' comments

constexpr const char* kGoldenFile = LANEFIRE_DETERMINISM_GOLDEN;

std::vector<std::string> ReadLines() {
    std::vector<std::string> lines;
    std::ifstream in(kGoldenFile);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string StoredLine(std::string_view map) {
    const std::string prefix = std::string(map) + " ";
    for (const std::string& line : ReadLines())
        if (line.rfind(prefix, 0) == 0) return line;
    return {};
}

// Puts the map's line in the golden file. Test cases run as processes of their own, in
// parallel under ctest, so the file is rewritten under a lock.
void StoreLine(std::string_view map, const std::string& line) {
    const int fd = ::open(kGoldenFile, O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << "cannot open " << kGoldenFile;
    ::flock(fd, LOCK_EX);
    std::vector<std::string> lines = ReadLines();
    const std::string prefix = std::string(map) + " ";
    bool replaced = false;
    for (std::string& l : lines) {
        if (l.rfind(prefix, 0) != 0) continue;
        l = line;
        replaced = true;
    }
    if (!replaced) lines.push_back(line);
    {
        std::ofstream out(kGoldenFile, std::ios::trunc);
        for (const std::string& l : lines) out << l << '\n';
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

std::ostream* OpenTrace(std::string_view map, std::ofstream& file) {
    const char* dir = std::getenv("LANEFIRE_DETERMINISM_TRACE");
    if (!dir || !*dir) return nullptr;
    file.open(std::string(dir) + "/" + std::string(map) + ".txt", std::ios::trunc);
    return file ? &file : nullptr;
}

// The first entry where the two lines part, for the message.
std::string FirstDifference(const std::string& stored, const std::string& now) {
    std::istringstream a(stored), b(now);
    for (std::string x, y; b >> y;) {
        if (!(a >> x) || x != y) return y.substr(0, y.find(':'));
    }
    return "the end";
}

class GoldenRun : public ::testing::TestWithParam<BanditParams::Maps> {};

TEST_P(GoldenRun, ReproducesTheStoredHashes) {
    const char* map = BanditParams::MapName(GetParam());
    std::ofstream traceFile;
    golden::PlayOptions options;
    options.trace = OpenTrace(map, traceFile);
    // Named after the process too: other trees' test runs share the temporary folder.
    const std::string recording =
        ::testing::TempDir() + "golden-" + std::to_string(::getpid()) + "-" + map + ".lfrec";
    options.recordTo = recording;
    const Recording r = Play(GetParam(), golden::kSeed, golden::kCheckpoints, options);
    EXPECT_THAT(r.problems, ::testing::IsEmpty());

    // The run covers recycled vehicles and streamed road.
    EXPECT_GE(r.stats.Number("pieces"), 10.0);
    EXPECT_TRUE(r.recycled) << "no run handed out more vehicles of a pool than it made";

    const std::string line = golden::Line(map, r);
    const char* update = std::getenv("LANEFIRE_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        StoreLine(map, line);
        std::printf("stored: %s\n", line.c_str());
    } else {
        const std::string stored = StoredLine(map);
        EXPECT_EQ(stored, line) << "The seeded run on " << map
                                << " differs from the golden one from "
                                << FirstDifference(stored, line)
                                << " on. Summary now: " << r.summary
                                << "\nIf the simulation changed on purpose, regenerate "
                                << kGoldenFile << " with\n"
                                << "  LANEFIRE_UPDATE_GOLDEN=1 build/tests/scenario/test_scenario "
                                   "--gtest_filter='*GoldenRun*'\nand commit it with the change.";
    }

    // Its recording, played back, is the same run.
    Tape tape;
    std::string error;
    ASSERT_TRUE(tape.Load(recording, LANEFIRE_VERSION, &error)) << error;
    EXPECT_FALSE(tape.endJson().empty());
    golden::PlayOptions replay;
    replay.replay = &tape;
    const Recording again = Play(GetParam(), 0, golden::kCheckpoints, replay);
    EXPECT_THAT(again.problems, ::testing::IsEmpty());
    EXPECT_EQ(golden::Line(map, again), line) << "the replay parted from the recorded run";
    std::remove(recording.c_str());
}

INSTANTIATE_TEST_SUITE_P(Maps, GoldenRun,
                         ::testing::Values(BanditParams::Maps::City, BanditParams::Maps::Desert,
                                           BanditParams::Maps::Jungle),
                         [](const auto& info) {
                             return std::string(BanditParams::MapName(info.param));
                         });

}  // namespace
}  // namespace lf

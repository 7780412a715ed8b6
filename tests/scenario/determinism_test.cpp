// A seeded headless run of the bot replays bit for bit: twice in one process, and against the
// golden hashes in determinism_golden.txt beside this file, which every build the tests run in
// (the optimised one and the sanitizer one) must reproduce.
//
// What is hashed: every body (each object carrying a Rigidbody, in creation order, pooled copies
// included: its active flag, position, rotation and velocity, bit for bit) at fixed frames; the
// run's statistics at the end, bit for bit; and the summary line without real_seconds and
// timing. The run is long enough for the pools to hand out recycled vehicles and for the road
// to stream on, on every map; a run that ends is retried from its panel.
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
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/summary.h"
#include "bot_run.h"
#include "game/core/bandit_params.h"
#include "game/menus/pause_menu.h"
#include "game/run/score_manager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/time.h"

namespace lf {
namespace {

constexpr int kCheckpointFrames = 600;  // ten seconds of play, twenty of game time
constexpr int kGoldenCheckpoints = 6;
constexpr std::uint64_t kGoldenSeed = 11;

// 64-bit FNV-1a.
class Hash {
public:
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    void Float(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Double(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Text(std::string_view s) {
        const std::uint64_t n = s.size();
        Bytes(&n, sizeof n);
        Bytes(s.data(), s.size());
    }
    std::string Hex() const {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value_));
        return buf;
    }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// Writes what is hashed as text when a trace was asked for (hex floats, exact).
class Trace {
public:
    explicit Trace(std::ostream* out) : out_(out) {}
    template <class... Args>
    void Line(const char* format, Args... args) {
        if (!out_) return;
        char buf[256];
        std::snprintf(buf, sizeof buf, format, args...);
        *out_ << buf << '\n';
    }
    void Text(std::string_view text) {
        if (out_) *out_ << text << '\n';
    }

private:
    std::ostream* out_;
};

std::string BodiesHash(Runtime& rt, Trace& trace) {
    Hash h;
    for (GameObject* o : rt.objects()) {
        const Rigidbody* body = o->GetComponent<Rigidbody>();
        if (!body) continue;
        const Vector3 p = o->transform().position();
        const Quaternion q = o->transform().rotation();
        const Vector3 v = body->velocity();
        h.Text(o->name());
        const unsigned char active = o->activeInHierarchy() ? 1 : 0;
        h.Bytes(&active, 1);
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z}) h.Float(f);
        trace.Line("%s %d p %a %a %a q %a %a %a %a v %a %a %a", o->name().c_str(),
                   o->activeInHierarchy() ? 1 : 0, p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y,
                   v.z);
    }
    return h.Hex();
}

std::string StatsHash(const Stats& stats, Trace& trace) {
    Hash h;
    for (const auto& [key, value] : stats.values()) {
        h.Text(key);
        if (const auto* d = std::get_if<double>(&value)) {
            h.Double(*d);
            trace.Line("%s %a", key.c_str(), *d);
        } else {
            h.Text(std::get<std::string>(value));
            trace.Text(key + " \"" + std::get<std::string>(value) + "\"");
        }
    }
    return h.Hex();
}

// The summary line with what a run cost taken out: the rest must repeat.
std::string ReproducibleSummary(Runtime& rt) {
    auto summary = nlohmann::ordered_json::parse(app::SummaryLine(rt, 0.0));
    summary.erase("real_seconds");
    summary.erase("timing");
    return summary.dump();
}

struct Recording {
    std::vector<std::string> entries;  // "600:<hash>", ..., "stats:<hash>", "summary:<hash>"
    std::string summary;
    Stats stats;
    int runs = 1;
    bool recycled = false;  // some run handed out more vehicles of a pool than it ever made
};

// An ended run (won or lost) is retried from its panel once the game has frozen, as a player
// would, so that every checkpoint falls in play.
bool RetryWhenOver(Runtime& rt) {
    ScoreManager* score = rt.FindObjectOfType<ScoreManager>();
    if (!score || !score->fin || rt.time().timeScale() > 0) return false;
    rt.FindObjectOfType<PauseMenu>()->Retry();
    return true;
}

// Statistics accumulate over runs while the pools are built anew for each, so recycling shows
// as one run spawning more of a pool than the largest that pool ever grew.
bool RecycledSince(const Stats& now, const Stats& runStart) {
    for (const auto& [key, value] : now.values()) {
        if (key.rfind("spawned.", 0) != 0) continue;
        const double spawned = std::get<double>(value) - runStart.Number(key);
        if (spawned > now.Number("pool_max." + key.substr(8), 1e9)) return true;
    }
    return false;
}

Recording Play(BanditParams::Maps map, std::uint64_t seed, int checkpoints,
               std::ostream* traceOut = nullptr) {
    Trace trace(traceOut);
    test::HeadlessGame<> run(seed, test::BotRun());
    const BanditParams* params = BanditParams::Instante(run.rt());
    const int level = params ? test::FirstLevelOn(*params, map) : -1;
    EXPECT_GE(level, 0) << "no level on map " << BanditParams::MapName(map);
    run.prefs.SetInt("CurrentLevel", level);
    EXPECT_TRUE(run.rt().StartScene("Level"));
    Recording r;
    Stats runStart = run.rt().stats();
    for (int frame = 1; frame <= checkpoints * kCheckpointFrames; ++frame) {
        run.Frames();
        if (RetryWhenOver(run.rt())) {
            r.recycled |= RecycledSince(run.rt().stats(), runStart);
            runStart = run.rt().stats();
            ++r.runs;
            trace.Line("retry at frame %d", frame);
        }
        if (frame % kCheckpointFrames != 0) continue;
        trace.Line("frame %d", frame);
        r.entries.push_back(std::to_string(frame) + ":" + BodiesHash(run.rt(), trace));
    }
    r.recycled |= RecycledSince(run.rt().stats(), runStart);
    trace.Line("stats");
    r.entries.push_back("stats:" + StatsHash(run.rt().stats(), trace));
    r.summary = ReproducibleSummary(run.rt());
    trace.Text("summary " + r.summary);
    Hash summary;
    summary.Text(r.summary);
    r.entries.push_back("summary:" + summary.Hex());
    r.stats = run.rt().stats();
    EXPECT_THAT(run.ErrorLines(), ::testing::IsEmpty());
    return r;
}

TEST(Determinism, TheSameSeedGivesTheSameRunInOneProcess) {
    const Recording a = Play(BanditParams::Maps::City, 3, 3);
    EXPECT_EQ(a.entries, Play(BanditParams::Maps::City, 3, 3).entries);
    const Recording other = Play(BanditParams::Maps::City, 4, 3);
    EXPECT_NE(a.entries.front(), other.entries.front());
    EXPECT_NE(a.summary, other.summary);
}

// ---- the golden file: "<map> <entry> <entry> ..." lines, '#' comments

constexpr const char* kGoldenFile = LANEFIRE_DETERMINISM_GOLDEN;

std::string GoldenLine(std::string_view map, const Recording& r) {
    std::string line(map);
    for (const std::string& e : r.entries) line += " " + e;
    return line;
}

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
    const Recording r = Play(GetParam(), kGoldenSeed, kGoldenCheckpoints, OpenTrace(map, traceFile));

    // The run covers recycled vehicles and streamed road.
    EXPECT_GE(r.stats.Number("pieces"), 10.0);
    EXPECT_TRUE(r.recycled) << "no run handed out more vehicles of a pool than it made";

    const std::string line = GoldenLine(map, r);
    const char* update = std::getenv("LANEFIRE_UPDATE_GOLDEN");
    if (update && std::string_view(update) == "1") {
        StoreLine(map, line);
        std::printf("stored: %s\n", line.c_str());
        return;
    }
    const std::string stored = StoredLine(map);
    EXPECT_EQ(stored, line)
        << "The seeded run on " << map << " differs from the golden one from "
        << FirstDifference(stored, line) << " on. Summary now: " << r.summary
        << "\nIf the simulation changed on purpose, regenerate " << kGoldenFile << " with\n"
        << "  LANEFIRE_UPDATE_GOLDEN=1 build/tests/scenario/test_scenario "
           "--gtest_filter='*GoldenRun*'\nand commit it with the change.";
}

INSTANTIATE_TEST_SUITE_P(Maps, GoldenRun,
                         ::testing::Values(BanditParams::Maps::City, BanditParams::Maps::Desert,
                                           BanditParams::Maps::Jungle),
                         [](const auto& info) { return std::string(BanditParams::MapName(info.param)); });

}  // namespace
}  // namespace lf

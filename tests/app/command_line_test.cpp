// The program itself, run as a player or a script would run it: every option's bad values exit
// 2 with a message and run nothing, a broken data file stops the start with status 2, the
// summary line carries its keys with their types, and SIGINT or SIGTERM end a headless run at
// the next frame with the summary and status 130 or 143.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/replay/tape.h"

extern char** environ;

namespace lf {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Finished {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// One run of the real program with its output in files of a folder of its own.
class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("lf_cli_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    pid_t Start(std::vector<std::string> args, bool quiet = false) {
        args.insert(args.begin(), LANEFIRE_BINARY);
        return StartCommand(std::move(args), quiet);
    }

    // Any command, its first word the program's path; quiet: its output goes nowhere (a second
    // process running at once must not write into the files the test reads).
    pid_t StartCommand(std::vector<std::string> args, bool quiet = false) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        const fs::path out = quiet ? fs::path("/dev/null") : dir_ / "out";
        const fs::path err = quiet ? fs::path("/dev/null") : dir_ / "err";
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        return pid;
    }

    Finished Wait(pid_t pid) {
        Finished f;
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        f.out = ReadAll(dir_ / "out");
        f.err = ReadAll(dir_ / "err");
        return f;
    }

    // A headless run with its own data folder (and its own shipped data, when given).
    Finished Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", (dir_ / "data").string()});
        return Wait(Start(std::move(args)));
    }

    // Wait, but a run that is not done within the time is killed and reported as 137.
    Finished WaitAtMost(pid_t pid, int seconds) {
        int status = 0;
        for (int i = 0; i < seconds * 20 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            return Wait(pid);
        }
        Finished f;
        f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        f.out = ReadAll(dir_ / "out");
        f.err = ReadAll(dir_ / "err");
        return f;
    }

    // Waits until the file holds the text; false after a minute.
    static bool WaitForText(const fs::path& file, const std::string& text) {
        for (int i = 0; i < 1200 && ReadAll(file).find(text) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ReadAll(file).find(text) != std::string::npos;
    }

    static nlohmann::json Summary(const Finished& f) {
        const std::string& out = f.out;
        EXPECT_FALSE(out.empty()) << f.err;
        if (out.empty()) return {};
        // Standard output holds the summary and nothing else.
        EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
        return nlohmann::json::parse(out, nullptr, false);
    }

    fs::path dir_;
};

TEST_F(Program, BadValuesExitTwoWithAMessageAndRunNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--frames", "0"}, "--frames"},  // "N frames, then exit": 0 would never end
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "abc"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "100000001"}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},  // 2^64
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "1e3"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--width", "10"}, "--width"},
        {{"--width", "wide"}, "--width"},
        {{"--height", "99999999999"}, "--height"},
        {{"--resource-dir", "/nonexistent/lanefire"}, "--resource-dir"},
        {{"--safe-area", "80"}, "--safe-area"},
        {{"--safe-area", "a,b"}, "--safe-area"},
        {{"--safe-area", "2000,0"}, "--safe-area"},
        {{"--safe-area", "-1,0"}, "--safe-area"},
        {{"--safe-area", ""}, "--safe-area"},
        {{"--safe-area", "300,200"}, "--safe-area"},  // more than half of 960 pixels
        {{"--safe-area", "100,100", "--height", "300"}, "--safe-area"},
        {{"--scene", ""}, "--scene"},
        {{"--quality", "ultra"}, "--quality"},
        {{"--quality", ""}, "--quality"},
        {{"--quality", "LOW"}, "--quality"},  // spelt as the help spells it, as every choice
        {{"--market", "googleplay"}, "--market"},
        {{"--consent", "YES"}, "--consent"},
        {{"--lang", "english"}, "--lang"},
        {{"--bogus"}, "--bogus"},
        // Refused before the 100 million frames, not after them.
        {{"--screenshot", (fs::temp_directory_path() / "lf_never.png").string(), "--frames",
          "100000000"},
         "--screenshot"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--headless");
        const std::string shown = ::testing::PrintToString(args);
        SCOPED_TRACE(shown);
        const Finished f = Run(args);
        EXPECT_EQ(f.status, 2) << f.err;
        EXPECT_NE(f.err.find(c.mentions), std::string::npos) << f.err;
        EXPECT_TRUE(f.out.empty()) << f.out;
        // Nothing started: not even the log of a start.
        EXPECT_FALSE(fs::exists(dir_ / "data" / "lanefire.log"));
    }
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "lf_never.png"));

    const Finished f = Run({"--headless", "--frames", "1", "--scene", "NoSuchScene"});
    EXPECT_EQ(f.status, 2);
    EXPECT_NE(f.err.find("no scene named \"NoSuchScene\""), std::string::npos) << f.err;
}

TEST_F(Program, ABrokenDataFileStopsTheStartWithItsName) {
    const std::string shipped = ReadAll(fs::path(LANEFIRE_SOURCE_DATA_DIR) / "BanditParams.json");
    const fs::path res = dir_ / "res";
    const fs::path file = res / "BanditParams.json";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string mentions;
    };
    auto edit = [&](std::string from, std::string to) {
        return [&, from, to] {
            std::string text = shipped;
            text.replace(text.find(from), from.size(), to);
            std::ofstream(file) << text;
        };
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "named pipe"},
        {"a folder", [&] { fs::create_directory(file); }, "is a folder"},
        {"missing", [] {}, "cannot be read"},
        {"beyond double range", edit("\"playerSpeedChange\": 1.0", "\"playerSpeedChange\": 1e999"),
         "levels[0].playerSpeedChange"},
        {"deep nesting",
         edit("\"rotateSpeed\": 1.0",
              "\"rotateSpeed\": " + std::string(25000, '[') + std::string(25000, ']')),
         "rotateSpeed"},
        {"out of the playable range",
         edit("\"playerSpeedChange\": 1.0", "\"playerSpeedChange\": 3.4e38"),
         "\"playerSpeedChange\" must lie between"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(res);
        fs::create_directories(res);
        c.make();
        const Finished f = Run({"--headless", "--frames", "1", "--resource-dir", res.string()});
        EXPECT_EQ(f.status, 2) << f.err;
        EXPECT_NE(f.err.find("BanditParams.json"), std::string::npos) << f.err;
        EXPECT_NE(f.err.find(c.mentions), std::string::npos) << f.err;
        EXPECT_TRUE(f.out.empty());
    }
}

TEST_F(Program, TheSummaryHoldsItsKeysWithTheirTypes) {
    const Finished start = Run({"--headless", "--frames", "30", "--seed", "7"});
    ASSERT_EQ(start.status, 0) << start.err;
    const nlohmann::json s = Summary(start);
    EXPECT_EQ(s["frames"], 30);
    EXPECT_TRUE(s["frames"].is_number_integer());
    EXPECT_TRUE(s["game_seconds"].is_number());
    EXPECT_TRUE(s["real_seconds"].is_number());
    EXPECT_TRUE(s["scene"].is_string());
    EXPECT_FALSE(s.contains("level"));  // no level played yet
    // What the run cost; a headless run has no frame rate.
    ASSERT_TRUE(s["timing"].is_object()) << s.dump();
    const nlohmann::json& t = s["timing"];
    for (const char* key : {"p50", "p99", "max"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(t["frame_cpu_ms"][key].is_number()) << t.dump();
        EXPECT_GE(t["frame_cpu_ms"][key].get<double>(), 0.0);
    }
    EXPECT_LE(t["frame_cpu_ms"]["p50"].get<double>(), t["frame_cpu_ms"]["p99"].get<double>());
    EXPECT_LE(t["frame_cpu_ms"]["p99"].get<double>(), t["frame_cpu_ms"]["max"].get<double>());
    EXPECT_GT(t["peak_rss_mb"].get<double>(), 1.0);
    EXPECT_FALSE(t.contains("fps"));
    EXPECT_EQ(t["quality"], "Low");  // a fresh store's level

    const std::vector<std::string> level = {"--headless", "--autoplay", "--frames", "240",
                                            "--seed",     "7",          "--scene",  "Level"};
    const Finished run = Run(level);
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json l = Summary(run);
    EXPECT_EQ(l["scene"], "Level");
    EXPECT_TRUE(l["level"].is_number_integer());
    EXPECT_GE(l["level"].get<int>(), 1);
    EXPECT_TRUE(l["distance"].is_number());
    EXPECT_GT(l["distance"].get<double>(), 0);
    EXPECT_TRUE(l["kills"].is_number_integer());
    EXPECT_TRUE(l["coins"].is_number_integer());
    ASSERT_TRUE(l["outcome"].is_string());
    EXPECT_TRUE(l["outcome"] == "running" || l["outcome"] == "win" || l["outcome"] == "loss");
    EXPECT_FALSE(l.contains("signal"));

    // The same seed plays the same run; only what the run cost may differ.
    fs::remove_all(dir_ / "data");
    nlohmann::json again = Summary(Run(level));
    for (nlohmann::json* j : {&l, &again}) {
        j->erase("real_seconds");
        j->erase("timing");
    }
    EXPECT_EQ(l, again);
}

// --quality is stored as the player's choice would be, so a later run without it keeps it.
TEST_F(Program, TheQualityAskedForIsStoredAndUsed) {
    const char* const asked[][2] = {{"medium", "Medium"}, {"high", "High"}, {"low", "Low"}};
    for (const auto& [option, name] : asked) {
        SCOPED_TRACE(option);
        const Finished f = Run({"--headless", "--frames", "2", "--quality", option});
        ASSERT_EQ(f.status, 0) << f.err;
        EXPECT_EQ(Summary(f)["timing"]["quality"], name);
        const Finished later = Run({"--headless", "--frames", "2"});
        EXPECT_EQ(Summary(later)["timing"]["quality"], name);
    }
}

TEST_F(Program, StopSignalsEndAHeadlessRunWithTheSummary) {
    struct Case {
        int signal;
        const char* name;
        std::vector<std::string> args;
        const char* readyFile;  // running once this file of the data folder holds readyText
        const char* readyText;
    };
    const std::vector<std::string> level = {"--scene", "Level", "--autoplay"};
    const Case cases[] = {
        {SIGINT, "SIGINT", level, "analytics.jsonl", "Level_1_Start"},
        {SIGTERM, "SIGTERM", level, "analytics.jsonl", "Level_1_Start"},
        // A closed terminal, a logout, Ctrl-\ and a user's own signal end it the same way.
        {SIGHUP, "SIGHUP", level, "analytics.jsonl", "Level_1_Start"},
        {SIGQUIT, "SIGQUIT", level, "analytics.jsonl", "Level_1_Start"},
        {SIGUSR1, "SIGUSR1", level, "analytics.jsonl", "Level_1_Start"},
        // The start-up scene, waiting for a player who never comes.
        {SIGTERM, "SIGTERM", {}, "lanefire.log", "shipped data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "data");
        // No --frames: the run goes on until it is stopped.
        std::vector<std::string> args = {"--headless", "--data-dir", (dir_ / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const pid_t pid = Start(args);
        // The handlers are in place before the log is opened, so once the ready text is there
        // the signal is caught, whenever in the frame it lands.
        const fs::path ready = dir_ / "data" / c.readyFile;
        for (int i = 0; i < 1200 && ReadAll(ready).find(c.readyText) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (ReadAll(ready).find(c.readyText) == std::string::npos) {
            ::kill(pid, SIGKILL);
            Wait(pid);
            FAIL() << "the run never wrote \"" << c.readyText << "\" to " << c.readyFile;
        }
        const fs::path log = dir_ / "data" / "lanefire.log";
        ASSERT_EQ(::kill(pid, c.signal), 0);
        const Finished f = Wait(pid);
        EXPECT_EQ(f.status, 128 + c.signal) << f.err;
        const nlohmann::json s = Summary(f);
        EXPECT_EQ(s["signal"], c.name);
        EXPECT_TRUE(s["frames"].is_number_integer());
        if (!c.args.empty()) {
            // However far the bot got: still driving, or its run already over.
            const std::string outcome = s.value("outcome", "");
            EXPECT_TRUE(outcome == "running" || outcome == "loss" || outcome == "win") << outcome;
            // The services were closed, not cut off: the level's start event is in the file.
            EXPECT_NE(ReadAll(dir_ / "data" / "analytics.jsonl").find("Level_1_Start"),
                      std::string::npos);
        }
        EXPECT_NE(ReadAll(log).find(std::string("stopped by ") + c.name), std::string::npos);
        // The store was closed: its write-ahead files went with the last connection.
        EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.db"));
        EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.db-wal"));
        EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.db-shm"));
    }
}

// A summary nobody reads (a pipe closed by `| head -0`, a closed terminal) is no reason to die
// of SIGPIPE: the run ends as it would and the store still closes.
TEST_F(Program, AClosedStandardOutputEndsTheRunAsUsual) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    std::vector<std::string> args = {
        LANEFIRE_BINARY, "--headless", "--frames", "30", "--data-dir", (dir_ / "data").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (dir_ / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    ::close(ends[1]);
    const Finished f = Wait(pid);
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.db"));
    EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.db-wal"));
}

// The saves, the log and the analytics are the player's alone: the folders the game makes are
// 0700 and its files 0600, and files an older version left readable by everyone lose that.
TEST_F(Program, TheSavedDataIsThePlayersAlone) {
    const fs::path fresh = dir_ / "home" / "lanefire";
    const mode_t saved = ::umask(022);
    // A recording holds the whole store: it is as private as the store.
    const fs::path recording = dir_ / "run.lfrec";
    const Finished f = Wait(Start({"--headless", "--frames", "5", "--data-dir", fresh.string(),
                                   "--record", recording.string()}));
    ASSERT_EQ(f.status, 0) << f.err;
    auto mode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;
    };
    EXPECT_EQ(mode(dir_ / "home"), 0700u);
    EXPECT_EQ(mode(fresh), 0700u);
    EXPECT_EQ(mode(recording), 0600u);
    const char* files[] = {"prefs.db", "analytics.jsonl", "lanefire.log", "lanefire.lock"};
    for (const char* name : files) EXPECT_EQ(mode(fresh / name), 0600u) << name;
    for (const char* name : files) ::chmod((fresh / name).c_str(), 0644);
    const Finished again =
        Wait(Start({"--headless", "--frames", "5", "--data-dir", fresh.string()}));
    ASSERT_EQ(again.status, 0) << again.err;
    for (const char* name : files) EXPECT_EQ(mode(fresh / name), 0600u) << name;
    ::umask(saved);
}

// Two games on one data folder would overwrite each other's progress: the second one is told
// at start (headless: it stops with status 2), and the lock goes with the first one however it
// ends.
TEST_F(Program, ASecondGameOnTheSameFolderIsRefused) {
    const fs::path data = dir_ / "data";
    for (int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        const pid_t first = Start({"--headless", "--data-dir", data.string()}, true);
        ASSERT_TRUE(WaitForText(data / "lanefire.log", "shipped data"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const pid_t second = Start({"--headless", "--frames", "5", "--data-dir", data.string()});
        const Finished refused = WaitAtMost(second, 60);
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find("another Lanefire (process " + std::to_string(first) +
                                   ") is playing on the data folder"),
                  std::string::npos)
            << refused.err;
        EXPECT_TRUE(refused.out.empty());
        ::kill(first, signal);
        Wait(first);
        const Finished later = Run({"--headless", "--frames", "5"});
        EXPECT_EQ(later.status, 0) << later.err;
    }
}

// Names of the game's files that are no file do not hold up the start, and a file-size limit is
// a full disk, not a reason to die of SIGXFSZ.
TEST_F(Program, StartsWhatNoFileOrLimitHoldsUp) {
    struct Case {
        const char* what;
        const char* pipe;   // a named pipe under this name of the data folder
        const char* limit;  // ulimit -f (blocks of 1 KiB), or null
    };
    const Case cases[] = {
        {"the store a named pipe", "prefs.db", nullptr},
        {"the log a named pipe", "lanefire.log", nullptr},
        {"the analytics a named pipe", "analytics.jsonl", nullptr},
        {"the lock a named pipe", "lanefire.lock", nullptr},
        {"files of at most 4 KiB", nullptr, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        if (c.pipe) {
            ASSERT_EQ(::mkfifo((dir_ / "data" / c.pipe).c_str(), 0600), 0);
        }
        std::vector<std::string> args = {
            "--headless", "--frames", "600",        "--autoplay",
            "--scene",    "Level",    "--data-dir", (dir_ / "data").string()};
        pid_t pid = -1;
        if (c.limit) {
            const std::string limited =
                std::string("ulimit -f ") + c.limit + "; exec \"$0\" \"$@\"";
            args.insert(args.begin(), {"/bin/sh", "-c", limited, LANEFIRE_BINARY});
            pid = StartCommand(args);
        } else {
            pid = Start(args);
        }
        const Finished f = WaitAtMost(pid, 120);
        EXPECT_EQ(f.status, 0) << f.err;
        EXPECT_EQ(Summary(f)["frames"], 600);
    }
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

// The summary of a run without what the run cost.
nlohmann::json Repeatable(nlohmann::json summary) {
    summary.erase("real_seconds");
    summary.erase("timing");
    return summary;
}

TEST_F(Program, ARecordedRunReplaysToTheSameEnd) {
    const std::string file = (dir_ / "run.lfrec").string();
    const Finished live = Run({"--headless", "--autoplay", "--seed", "9", "--frames", "900",
                               "--level", "1", "--record", file});
    ASSERT_EQ(live.status, 0) << live.err;
    const Finished replay = Wait(Start({"--headless", "--replay", file}));
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.err.find("the run ended as recorded"), std::string::npos) << replay.err;
    EXPECT_EQ(Repeatable(Summary(replay)), Repeatable(Summary(live)));
    // A headless run keeps no recording of its own.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "recordings"));
}

TEST_F(Program, AReplayRefusesADamagedOrForeignRecordingNamingTheProblem) {
    const std::string good = (dir_ / "good.lfrec").string();
    ASSERT_EQ(Run({"--headless", "--autoplay", "--frames", "300", "--record", good}).status, 0);
    const std::string bytes = ReadAll(good);
    auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return (dir_ / name).string();
    };
    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x04;
    std::string foreign = bytes;
    const std::size_t v = foreign.find("\"version\":\"" LANEFIRE_VERSION "\"");
    ASSERT_NE(v, std::string::npos);
    foreign.replace(v + 11, std::string_view(LANEFIRE_VERSION).size(), "0.0.1");
    // The start's chunk, checksummed anew: a recording made by another version.
    const std::size_t chunk = std::string_view("LANEFIRE RECORDING\n").size();
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= std::uint32_t(std::uint8_t(foreign[chunk + i])) << (8 * i);
    const std::uint32_t crc =
        Crc32({reinterpret_cast<const std::uint8_t*>(foreign.data()) + chunk + 8, length});
    for (int i = 0; i < 4; ++i) foreign[chunk + 4 + i] = static_cast<char>(crc >> (8 * i));
    struct Case {
        std::string file;
        std::string says;
    };
    const Case cases[] = {
        {(dir_ / "missing.lfrec").string(), "cannot read"},
        {write("notes.txt", "a shopping list\n"), "is not a Lanefire recording"},
        {write("flipped.lfrec", flipped), "does not match its checksum"},
        {write("foreign.lfrec", foreign), "was recorded by Lanefire 0.0.1 and this is Lanefire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Finished f = Wait(Start({"--headless", "--replay", c.file}));
        EXPECT_EQ(f.status, 2);
        EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
        EXPECT_NE(f.err.find(c.file), std::string::npos) << "names the file: " << f.err;
        EXPECT_TRUE(f.out.empty()) << "nothing ran";
    }
    // Cut short, as a crash leaves it: played as far as it goes.
    const std::string cut = write("cut.lfrec", bytes.substr(0, bytes.size() * 2 / 3));
    const Finished f = Wait(Start({"--headless", "--replay", cut}));
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_NE(f.err.find("without its end"), std::string::npos) << f.err;
    // Options that would only disagree with the recording.
    const Finished mixed = Wait(Start({"--headless", "--replay", good, "--seed", "3"}));
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.err.find("--seed"), std::string::npos) << mixed.err;
}

}  // namespace
}  // namespace lf

/*
 * Puts damaged, foreign, empty or non-file things at the path where SqlitePrefs keeps its
 * database, and checks what opening the store makes of them. The small builders produce the bytes
 * of each bad kind, and a parameterized fixture runs the same checks on every kind. A bad file
 * must go aside under a new name with its bytes intact, a working empty store must take its place,
 * and the loss must be reported once. The later tests cover an empty file, names that would block
 * or mislead an open, and the choice of a free name.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "prefs_fixture.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using testing_prefs::TempFolder;

// A file that cannot be opened reads as an empty string, so a missing aside file fails the
// comparisons below instead of throwing.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are out before a store
    // opens the file.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A fixed seed repeats the same bytes on each run, so a failure can be reproduced.
std::string RandomBytes(std::size_t n, std::uint64_t seed) {
    XoshiroRandom rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng.Range(0, 256));
    return s;
}

// A real store with enough rows to span many pages, cut short.
std::string TruncatedDatabase(const fs::path& scratch) {
    MemoryLog log;
    {
        // The scope closes the store before the read: SQLite folds the WAL into the main file when
        // the last connection closes, and ReadAll looks at the main file alone.
        SqlitePrefs prefs(scratch, log);
        for (int i = 0; i < 400; ++i)
            prefs.SetString("key" + std::to_string(i), std::string(300, 'v'));
    }
    std::string bytes = ReadAll(scratch);
    fs::remove(scratch);
    // The values alone take 400 x 300 = 120,000 bytes, so a third is at least 40,000: the header
    // survives and later pages are missing.
    return bytes.substr(0, bytes.size() / 3);
}

// A valid database of someone else that happens to have a table called prefs.
std::string ForeignDatabase(const fs::path& scratch) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    // SQLite finds nothing wrong with this file. Only the columns differ from the store's own, so
    // a check of the file's integrity alone would accept it.
    sqlite3_exec(db, "CREATE TABLE prefs (a INTEGER); INSERT INTO prefs VALUES (1)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadAll(scratch);
    fs::remove(scratch);
    return bytes;
}

// A valid header followed by garbage pages.
std::string HeaderThenGarbage() {
    // The magic is 16 bytes with its closing zero, which the literal's conversion to a string
    // drops; hence the separate append.
    std::string bytes = std::string("SQLite format 3") + '\0';
    bytes.resize(100, '\0');
    bytes[16] = 0x10;  // page size 4096
    bytes[17] = 0x00;
    // 100 header bytes and 8092 random ones make 8192, exactly two pages of the size given in the
    // header.
    bytes += RandomBytes(8192 - 100, 11);
    return bytes;
}

// One kind of damage. make gets a scratch path because some kinds have to build a real database on
// disk first; name ends up in the test's name, so it must hold only letters, digits or
// underscores.
struct BadFile {
    const char* name;
    std::function<std::string(const fs::path& scratch)> make;
};

class CorruptFile : public TempFolder, public testing::WithParamInterface<BadFile> {};

TEST_P(CorruptFile, IsMovedAsideAndTheStoreStartsEmpty) {
    const fs::path file = dir_ / "prefs.db";
    const std::string bad = GetParam().make(dir_ / "scratch.db");
    WriteAll(file, bad);
    // The WAL belongs to the bad file. Left under the old name it would lie beside the new
    // database.
    WriteAll(fs::path(file.string() + "-wal"), "stale wal");
    MemoryLog log;
    {
        SqlitePrefs prefs(file, log);
        EXPECT_FALSE(prefs.inMemory());
        // An ASSERT, because the optional is dereferenced on the next line.
        ASSERT_TRUE(prefs.movedAside().has_value());
        const fs::path aside = *prefs.movedAside();
        EXPECT_EQ(aside.parent_path(), dir_);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(aside.filename().string().rfind("prefs.db.corrupt-", 0), 0u) << aside;
        // The bad file is kept byte for byte, its WAL with it.
        EXPECT_EQ(ReadAll(aside), bad);
        EXPECT_EQ(ReadAll(fs::path(aside.string() + "-wal")), "stale wal");

        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos);
        EXPECT_NE(log.lines()[0].text.find(aside.string()), std::string::npos);

        // TruncatedDatabase did write key1, so this also shows that no old row comes through.
        EXPECT_FALSE(prefs.HasKey("key1"));
        prefs.SetInt("TotalCoins", 10);
    }
    // The first store is closed by now. Both opens share one log, so the unchanged line count
    // below means the second open had nothing to report.
    SqlitePrefs reopened(file, log);
    EXPECT_FALSE(reopened.movedAside().has_value());
    EXPECT_EQ(reopened.GetInt("TotalCoins"), 10);
    EXPECT_EQ(log.lines().size(), 1u);
}

// These kinds run through every TEST_P of CorruptFile, including the one below. ShortHeader is 15
// bytes, one short of the full magic.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CorruptFile,
    testing::Values(BadFile{"RandomBytes", [](auto&) { return RandomBytes(10000, 5); }},
                    BadFile{"TruncatedDatabase", TruncatedDatabase},
                    BadFile{"TextFile",
                            [](auto&) { return std::string("Music=3\nTotalCoins=100\n"); }},
                    BadFile{"ShortHeader", [](auto&) { return std::string("SQLite format 3"); }},
                    BadFile{"HeaderThenGarbage", [](auto&) { return HeaderThenGarbage(); }},
                    BadFile{"ForeignTable", ForeignDatabase}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(CorruptFile, IsANewGameThePlayerIsToldOf) {
    const fs::path file = dir_ / "prefs.db";
    WriteAll(file, GetParam().make(dir_ / "scratch.db"));
    MemoryLog log;
    // The unnamed store is destroyed at the end of the statement, so the next line opens the
    // replacement file afresh.
    EXPECT_EQ(SqlitePrefs(file, log).TakeNotice(), PrefsNotice::NewGame);
    EXPECT_EQ(SqlitePrefs(file, log).TakeNotice(), PrefsNotice::None);  // the next start is fine
}

TEST_F(TempFolder, AnEmptyFileIsANewGameWithNothingToMoveAside) {
    // What a game killed while creating the file leaves, or a disk that lost the file's
    // contents: nothing to keep, but the player may have had a game and must hear of it.
    const fs::path file = dir_ / "prefs.db";
    // SQLite takes a zero-length file for a new database without any error, so the store has to
    // notice the emptiness itself.
    WriteAll(file, "");
    MemoryLog log;
    {
        SqlitePrefs prefs(file, log);
        EXPECT_FALSE(prefs.inMemory());
        EXPECT_FALSE(prefs.movedAside());
        EXPECT_EQ(prefs.TakeNotice(), PrefsNotice::NewGame);
        EXPECT_EQ(prefs.TakeNotice(), PrefsNotice::None);  // said once
        prefs.SetInt("TotalCoins", 3);
    }
    EXPECT_EQ(log.Count("was an empty file", LogLevel::Warning), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    SqlitePrefs again(file, log);
    EXPECT_EQ(again.GetInt("TotalCoins"), 3);
    EXPECT_EQ(again.TakeNotice(), PrefsNotice::None);
}

// Names of the store that are there but no file. Each open runs in a child process that must
// be done within seconds: a named pipe used to block the open for good.
TEST_F(TempFolder, WhatIsNoFileIsSetAsideWithoutBlocking) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> make;
    };
    const Case cases[] = {
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to a named pipe",
         [](const fs::path& f) {
             const fs::path pipe = f.parent_path() / "pipe";
             ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
             fs::create_symlink(pipe, f);
         }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"a device", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }},
        {"a named pipe for its WAL",
         [](const fs::path& f) {
             {
                 MemoryLog log;
                 SqlitePrefs(f, log).SetInt("TotalCoins", 9);
             }
             const fs::path wal = f.string() + "-wal";
             // mkfifo fails on a name that exists, so this also shows that closing the store
             // removed its WAL.
             ASSERT_EQ(::mkfifo(wal.c_str(), 0600), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case in an empty folder, without the pipes and aside files of the one
        // before.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path file = dir_ / "prefs.db";
        c.make(file);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            MemoryLog log;
            // Failures recorded by gtest in the child would never reach the parent, so the child
            // counts problems and reports them through its exit code.
            int problems = 0;
            {
                SqlitePrefs prefs(file, log);
                problems += prefs.inMemory() || !prefs.movedAside();
                problems += prefs.TakeNotice() != PrefsNotice::NewGame;
                prefs.SetInt("TotalCoins", 4);
            }
            problems += SqlitePrefs(file, log).GetInt("TotalCoins") != 4;
            // The log covers both opens: exactly one error means the second found an ordinary
            // file.
            problems += log.Count(" not a file", LogLevel::Error) != 1;
            // Leaves without running the exit handlers or flushing the output buffers copied from
            // the parent.
            _exit(problems == 0 ? 0 : 1);
        }
        int status = -1;
        // Polls up to 200 x 50 ms = 10 s. waitpid gives 0 while the child runs, and its pid once
        // it has ended and status is filled in.
        for (int i = 0; i < 200 && waitpid(child, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // If the loop already reaped the child, this returns -1 rather than 0 and leaves status
        // alone; 0 means the time ran out.
        if (waitpid(child, &status, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the store's open blocked";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

TEST(FreeAsideName, NeverReusesATakenName) {
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("lf_aside_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "prefs.db";
    const std::string stamp = "20260101T000000Z";
    fs::path first = FreeAsideName(file, stamp);
    EXPECT_EQ(first, dir / "prefs.db.corrupt-20260101T000000Z");
    WriteAll(first, "a");
    EXPECT_EQ(FreeAsideName(file, stamp), dir / "prefs.db.corrupt-20260101T000000Z-1");
    WriteAll(dir / "prefs.db.corrupt-20260101T000000Z-1-wal", "b");  // a companion counts too
    // The name ending in -1 is itself free, but its -wal is taken, so the search has to go on to
    // -2.
    EXPECT_EQ(FreeAsideName(file, stamp), dir / "prefs.db.corrupt-20260101T000000Z-2");
    fs::remove_all(dir);
}

TEST_F(TempFolder, TwoCorruptionsInOneSecondKeepBothFiles) {
    const fs::path file = dir_ / "prefs.db";
    MemoryLog log;
    std::vector<fs::path> asides;
    // Each round's store closes at the end of the loop body; the next round then overwrites the
    // fresh database with garbage. Whether or not the clock's second changes in between, the names
    // must differ.
    for (int i = 0; i < 2; ++i) {
        WriteAll(file, "garbage " + std::to_string(i));
        SqlitePrefs prefs(file, log);
        ASSERT_TRUE(prefs.movedAside());
        asides.push_back(*prefs.movedAside());
    }
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_EQ(ReadAll(asides[0]), "garbage 0");
    EXPECT_EQ(ReadAll(asides[1]), "garbage 1");
}

}  // namespace
}  // namespace lf

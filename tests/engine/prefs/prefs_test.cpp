/*
 * Holds three preference stores, in memory, in SQLite and over a text storage, to one contract,
 * then tests what only the SQLite store has to do. The contract tests get their store from Open
 * and use it through the Prefs interface, so they cannot depend on which one runs. The SQLite
 * tests open the same file several times, one after another or side by side, to tell what reached
 * the disk from what stayed in memory. Some use a raw sqlite3 connection to lock the file or to
 * plant values that SetInt could not write. The shared log shows whether a problem was reported,
 * and how often.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/prefs/storage_prefs.h"
#include "engine/services/log.h"
#include "memory_storage.h"
#include "prefs_fixture.h"

namespace lf {
namespace {

using testing_prefs::TempFolder;

// The parameter of the contract tests; Open turns it into a store.
enum class Store { Memory, Sqlite, Storage };

// Both stores keep the same contract; every case runs on each.
class PrefsContract : public TempFolder, public testing::WithParamInterface<Store> {
  protected:
    // The stores may refer to log_ and storage_, which belong to the fixture, so a test must let
    // go of its store before the fixture ends. A local unique_ptr does that.
    std::unique_ptr<Prefs> Open() {
        if (GetParam() == Store::Memory) return std::make_unique<MemoryPrefs>();
        if (GetParam() == Store::Storage)
            return std::make_unique<StoragePrefs>(
                std::make_unique<testing_prefs::MemoryStorage>(storage_), log_);
        return std::make_unique<SqlitePrefs>(dir_ / "prefs.db", log_);
    }
    MemoryLog log_;
    testing_prefs::StorageItems storage_;
};

TEST_P(PrefsContract, TypedValuesDefaultsAndDeletes) {
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 0);
    EXPECT_EQ(prefs->GetInt("TotalCoins", 7), 7);
    EXPECT_EQ(prefs->GetFloat("BestKM"), 0.0f);
    EXPECT_EQ(prefs->GetFloat("BestKM", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetString("Name", "none"), "none");
    // The reads above gave defaults for this key; they must not have created it.
    EXPECT_FALSE(prefs->HasKey("TotalCoins"));

    prefs->SetInt("TotalCoins", 1250);
    prefs->SetFloat("BestKM", 3.75f);
    prefs->SetString("Name", "Lane");
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 1250);
    EXPECT_EQ(prefs->GetFloat("BestKM"), 3.75f);
    EXPECT_EQ(prefs->GetString("Name"), "Lane");
    EXPECT_TRUE(prefs->HasKey("TotalCoins"));

    // A key holding another type reads as the default, and a set replaces the type.
    EXPECT_EQ(prefs->GetFloat("TotalCoins", -1.0f), -1.0f);
    EXPECT_EQ(prefs->GetString("TotalCoins", "d"), "d");
    EXPECT_EQ(prefs->GetInt("BestKM", 9), 9);
    // The int 1250 must be gone, not merely hidden: GetInt now gives its default of 9, while
    // GetFloat gives 0.5.
    prefs->SetFloat("TotalCoins", 0.5f);
    EXPECT_EQ(prefs->GetInt("TotalCoins", 9), 9);
    EXPECT_EQ(prefs->GetFloat("TotalCoins"), 0.5f);

    prefs->SetInt("Music", 3);
    prefs->SetInt("Music", 0);
    // A stored 0 is a value and not an absence, so the default of 5 must not appear.
    EXPECT_EQ(prefs->GetInt("Music", 5), 0);

    prefs->DeleteKey("Name");
    // Deleting a key that does not exist does nothing and must not disturb the others.
    prefs->DeleteKey("never there");
    EXPECT_FALSE(prefs->HasKey("Name"));
    EXPECT_TRUE(prefs->HasKey("Music"));
    prefs->DeleteAll();
    for (const char* key : {"TotalCoins", "BestKM", "Music", "PP"})
        EXPECT_FALSE(prefs->HasKey(key));
    EXPECT_EQ(prefs->GetInt("Music"), 0);
    prefs->SetInt("PP", 1);  // still usable after the reset
    EXPECT_EQ(prefs->GetInt("PP"), 1);
}

TEST_P(PrefsContract, ExtremeValuesComeBackBitForBit) {
    auto prefs = Open();
    const float floats[] = {-0.0f,
                            0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min() * 3,
                            FLT_MIN,
                            FLT_MAX,
                            -FLT_MAX,
                            std::numeric_limits<float>::infinity(),
                            0.1f,
                            14.0f};
    for (float f : floats) {
        prefs->SetFloat("f", f);
        // Compares bits because -0.0f == 0.0f would hide a lost sign. The default of 1.0f is not
        // in the list, so a value that was not stored cannot pass for one that was.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs->GetFloat("f", 1.0f)),
                  std::bit_cast<std::uint32_t>(f))
            << f;
    }
    // NaN is tested apart and only for being NaN, its exact bits being left open. A lost value
    // would read as the default 0 and fail.
    prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(prefs->GetFloat("nan")));
    for (std::int32_t i : {std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max(), -1, 0}) {
        prefs->SetInt("i", i);
        // 42 is none of the values tried, so falling back to the default shows up.
        EXPECT_EQ(prefs->GetInt("i", 42), i);
    }
    // The explicit length of 4 keeps the zero byte, where a plain literal would end after the a.
    // The 0xff byte is not valid UTF-8 either.
    std::string binary("a\0b\xff", 4);
    prefs->SetString("s", binary);
    EXPECT_EQ(prefs->GetString("s"), binary);
    prefs->SetString("empty", "");
    EXPECT_TRUE(prefs->HasKey("empty"));
    // An empty string counts as stored, so the default is not used.
    EXPECT_EQ(prefs->GetString("empty", "default"), "");
}

TEST_P(PrefsContract, AwkwardKeysAreJustKeys) {
    auto prefs = Open();
    // Quotes and SQL text would break a statement pasted together from strings, % and _ are
    // wildcards of LIKE, and the last four differ only in a final digit or in case.
    const std::string keys[] = {"it's",
                                "say \"hi\"",
                                "a; DROP TABLE prefs; --",
                                "'); DELETE FROM prefs; --",
                                "100%",
                                "_%",
                                "a_b",
                                "Ünïcødé 🚗",
                                "",
                                "HealthUpgrade10",
                                "HealthUpgrade1",
                                "car0",
                                "Car0"};
    int n = 0;
    // All keys are set before any is read, so two keys taken for one show up as a wrong number: if
    // case were ignored, car0 would read 13, the value of Car0, instead of 12.
    for (const auto& k : keys) prefs->SetInt(k, ++n);
    n = 0;
    for (const auto& k : keys) EXPECT_EQ(prefs->GetInt(k, -1), ++n) << k;
    EXPECT_FALSE(prefs->HasKey("100"));
    // As a LIKE pattern the stored key a_b would match aXb, just as 100% would match 100.
    EXPECT_FALSE(prefs->HasKey("aXb"));
    // As a pattern this would match every key of at least one character, so the two keys checked
    // below would go with it.
    prefs->DeleteKey("_%");
    EXPECT_FALSE(prefs->HasKey("_%"));
    EXPECT_TRUE(prefs->HasKey("a_b"));
    EXPECT_TRUE(prefs->HasKey("100%"));
}

// Runs each contract test once per store; the last argument puts the store's name in place of an
// index in the test's name.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsContract,
                         testing::Values(Store::Memory, Store::Sqlite, Store::Storage),
                         [](const auto& info) {
                             return info.param == Store::Memory   ? "Memory"
                                    : info.param == Store::Sqlite ? "Sqlite"
                                                                  : "Storage";
                         });

class SqlitePrefsTest : public TempFolder {
  protected:
    // Shared by all stores a test opens, so line counts cover every open up to that point.
    MemoryLog log_;
};

TEST_F(SqlitePrefsTest, ValuesSurviveReopeningAndTheFolderIsCreated) {
    // Neither new nor folder exists yet, so the store has to create both levels.
    auto file = dir_ / "new" / "folder" / "prefs.db";
    {
        SqlitePrefs prefs(file, log_);
        EXPECT_FALSE(prefs.inMemory());
        prefs.SetInt("CurrentLevel", 4);
        prefs.SetFloat("MusicVolume", 0.35f);
        prefs.SetString("s", "kept");
    }
    SqlitePrefs again(file, log_);
    EXPECT_EQ(again.GetInt("CurrentLevel"), 4);
    EXPECT_EQ(again.GetFloat("MusicVolume"), 0.35f);
    EXPECT_EQ(again.GetString("s"), "kept");
    // Creating the folder and the file is normal and must not leave a line in the log.
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(testing_prefs::IntegrityCheck(file), "ok");
}

TEST_F(SqlitePrefsTest, WritesAreVisibleToAnotherConnectionAtOnce) {
    // Every set is its own committed transaction: a second reader sees it without a flush.
    auto file = dir_ / "prefs.db";
    SqlitePrefs writer(file, log_);
    writer.SetInt("TotalCoins", 99);
    SqlitePrefs reader(file, log_);
    EXPECT_EQ(reader.GetInt("TotalCoins"), 99);
    writer.DeleteAll();
    // The reader was already open when the writer deleted everything, so it has to look at the
    // file again rather than answer from what it read before.
    EXPECT_FALSE(reader.HasKey("TotalCoins"));
}

TEST_F(SqlitePrefsTest, UnwritableFolderFallsBackToMemory) {
    // A regular file where the folder should be: nothing can be created below it, even as root.
    std::ofstream(dir_ / "blocker") << "x";
    // The path runs through a regular file, so neither the folder nor the database can be made.
    SqlitePrefs prefs(dir_ / "blocker" / "prefs.db", log_);
    EXPECT_TRUE(prefs.inMemory());
    EXPECT_EQ(log_.Count("cannot be used", LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains((dir_ / "blocker" / "prefs.db").string()));
    // The store must go on working for this run even though nothing can be saved.
    prefs.SetInt("TotalCoins", 5);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 5);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "blocker"));
}

TEST_F(SqlitePrefsTest, FileHeldByAnotherProcessIsReadIntoMemory) {
    auto file = dir_ / "prefs.db";
    {
        SqlitePrefs prefs(file, log_);
        prefs.SetInt("CurrentLevel", 6);
        prefs.SetFloat("BestKM", 1.25f);
        prefs.SetString("s", "text");
    }
    // Another copy of the game with the file locked for itself.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode is what
    // keeps the second connection out.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        SqlitePrefs prefs(file, log_);
        EXPECT_TRUE(prefs.inMemory());
        EXPECT_FALSE(prefs.movedAside());
        EXPECT_EQ(prefs.GetInt("CurrentLevel"), 6);
        EXPECT_EQ(prefs.GetFloat("BestKM"), 1.25f);
        EXPECT_EQ(prefs.GetString("s"), "text");
        // Changes only the copy in memory. The file must still say 6 when it is opened again
        // below.
        prefs.SetInt("CurrentLevel", 7);
        EXPECT_EQ(prefs.GetInt("CurrentLevel"), 7);
        // The three values are the ones set at the top, so the whole file was read despite the
        // lock.
        EXPECT_EQ(log_.Count("read 3 saved values", LogLevel::Error), 1);
    }
    // In exclusive locking mode the lock outlasts the COMMIT; it goes when the connection closes,
    // and only then can the file be opened normally.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The file was left as it was.
    EXPECT_EQ(SqlitePrefs(file, log_).GetInt("CurrentLevel"), 6);
    EXPECT_EQ(testing_prefs::IntegrityCheck(file), "ok");
}

// Ints the file holds past 32 bits (a save edited by hand) read as the nearest int, with one
// line in the log, not as their low bits.
TEST_F(SqlitePrefsTest, AnIntBeyondThirtyTwoBitsReadsAsTheNearest) {
    auto file = dir_ / "prefs.db";
    { SqlitePrefs(file, log_).SetInt("TotalCoins", 1); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Written through SQLite directly, since SetInt takes only 32 bits. Cut to their low 32 bits,
    // 4294967295 would read as -1 and -5000000000 as -705032704; the nearest ints are the largest
    // and the smallest.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE prefs SET int_value = 4294967295 WHERE key = 'TotalCoins';"
                           "INSERT INTO prefs VALUES ('Low', 'int', -5000000000, NULL, NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SqlitePrefs prefs(file, log_);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(prefs.GetInt("Low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(prefs.GetInt("TotalCoins"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(log_.Count("4294967295, which no int holds", LogLevel::Warning), 1);
    // Three reads hit a value out of range, two of them the same key, yet the log holds one line.
    EXPECT_EQ(log_.lines().size(), 1u);
}

// A second copy of the game on the same folder reads the saved game and writes nothing.
TEST_F(SqlitePrefsTest, AReadOnlyStoreShowsTheSavedGameAndWritesNothing) {
    auto file = dir_ / "prefs.db";
    { SqlitePrefs(file, log_).SetInt("TotalCoins", 52612); }
    {
        // The writing store was closed at the end of its statement, so what this one shows comes
        // from the file.
        SqlitePrefs second(file, log_, SqlitePrefs::Access::ReadOnly);
        EXPECT_TRUE(second.inMemory());
        EXPECT_EQ(second.TakeNotice(), PrefsNotice::NotSaved);
        EXPECT_EQ(second.GetInt("TotalCoins"), 52612);
        second.SetInt("TotalCoins", 52766);
        // The change is visible within this run, though the file keeps 52612.
        EXPECT_EQ(second.GetInt("TotalCoins"), 52766);
    }
    EXPECT_TRUE(log_.Contains("1 changes of this run are not kept"));
    EXPECT_EQ(SqlitePrefs(file, log_).GetInt("TotalCoins"), 52612);
}

// The saves are the player's alone: a new store is made 0600, and one an older version made
// readable by everyone loses the others' rights.
TEST_F(SqlitePrefsTest, TheFilesAreThePlayersAlone) {
    auto file = dir_ / "prefs.db";
    // With this mask a file created with the usual 0666 would come out as 0644, readable by all,
    // so a mode of 0600 has to be the store's own doing. The mask applies to the whole process,
    // hence the saved value.
    const mode_t saved = ::umask(022);
    {
        SqlitePrefs prefs(file, log_);
        prefs.SetInt("TotalCoins", 5);
        // Checked while the store is open, because SQLite removes the -wal and -shm files when the
        // last connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            SCOPED_TRACE(suffix);
            struct stat st {};
            ASSERT_EQ(::stat((file.string() + suffix).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
    }
    ::chmod(file.c_str(), 0644);
    // Opening alone has to narrow the mode; nothing is written before the check.
    SqlitePrefs again(file, log_);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::umask(saved);
}

}  // namespace
}  // namespace lf

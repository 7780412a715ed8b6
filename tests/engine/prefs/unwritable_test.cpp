// A store that cannot be written is known at open and falls back to memory with the values it
// could read; a disk that fills up later loses nothing the game still holds, and the changes
// reach the file once it has room; a folder too small for the store leaves nothing behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/log.h"
#include "prefs_fixture.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using testing_prefs::TempFolder;

// The store's clock, moved by the test: the store tries the disk again once a second at most,
// and a test shows that second without waiting it out.
struct HandClock {
    std::chrono::steady_clock::time_point now{};
    void Advance(std::chrono::steady_clock::duration by) { now += by; }
    SqlitePrefs::Clock Get() {
        return [this] { return now; };
    }
};

class UnwritableStore : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        file_ = dir_ / "prefs.db";
        MemoryLog log;
        SqlitePrefs prefs(file_, log);
        prefs.SetInt("CurrentLevel", 6);
        prefs.SetFloat("BestKM", 1.25f);
        prefs.SetString("s", "text");
    }

    // What every unwritable store must show: memory, the saved values, one line that says so,
    // one at close that says what was lost, and a file left as it was.
    static std::string CheckFallback(const fs::path& file) {
        MemoryLog log;
        {
            SqlitePrefs prefs(file, log);
            if (!prefs.inMemory()) return "opened as writable";
            if (prefs.movedAside()) return "moved aside";
            if (prefs.GetInt("CurrentLevel") != 6 || prefs.GetFloat("BestKM") != 1.25f ||
                prefs.GetString("s") != "text")
                return "saved values not read";
            prefs.SetInt("CurrentLevel", 7);
            if (prefs.GetInt("CurrentLevel") != 7) return "set not kept in memory";
        }
        // One line at open, one at close for what this run could not keep.
        if (log.lines().size() != 2)
            return "logged " + std::to_string(log.lines().size()) + " lines";
        if (log.Count("cannot be used", LogLevel::Error) != 1 ||
            !log.Contains("read 3 saved values"))
            return "unclear line: " + log.lines()[0].text;
        if (log.Count("1 changes could not be saved", LogLevel::Error) != 1)
            return "unclear close: " + log.lines()[1].text;
        return "";
    }

    fs::path file_;
};

TEST_F(UnwritableStore, AnotherProcessHoldingTheFileIsFoundAtOpen) {
    struct Lock {
        const char* what;
        const char* sql;
    };
    const Lock locks[] = {
        // A writer in the middle of a transaction: reads work, every write would wait.
        {"write lock", "BEGIN IMMEDIATE"},
        {"exclusive lock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"},
    };
    for (const Lock& l : locks) {
        SCOPED_TRACE(l.what);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, l.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(CheckFallback(file_), "");
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        MemoryLog log;
        EXPECT_EQ(SqlitePrefs(file_, log).GetInt("CurrentLevel"), 6);  // untouched
    }
    EXPECT_EQ(testing_prefs::IntegrityCheck(file_), "ok");
}

TEST_F(UnwritableStore, AReadOnlyFileIsFoundAtOpen) {
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (geteuid() != 0) {
        EXPECT_EQ(CheckFallback(file_), "");
        return;
    }
    // Root writes any file whatever its mode: the player, who is no root, opens it here.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
        const std::string problem = CheckFallback(file_);
        if (!problem.empty()) std::fprintf(stderr, "read-only store: %s\n", problem.c_str());
        _exit(problem.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(UnwritableStore, AnImmutableFileIsFoundAtOpen) {
    const int fd = ::open(file_.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool set = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!set) {
        ::close(fd);
        GTEST_SKIP() << "this filesystem or user cannot mark a file immutable";
    }
    EXPECT_EQ(CheckFallback(file_), "");
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
}

// No file of the process may grow while it lives: what a full disk does to the store's WAL.
class FullDisk {
  public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() { Clear(); }
    void Clear() {
        if (cleared_) return;
        cleared_ = true;
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
    bool cleared_ = false;
};

TEST_F(TempFolder, FailedSetsStayInMemoryAndReachTheFileWhenTheDiskAllows) {
    const fs::path file = dir_ / "prefs.db";
    MemoryLog log;
    HandClock clock;
    {
        SqlitePrefs prefs(file, log, SqlitePrefs::Access::ReadWrite, clock.Get());
        ASSERT_FALSE(prefs.inMemory());
        for (int i = 0; i < 20; ++i) prefs.SetInt("k" + std::to_string(i), i);
        prefs.SetInt("TotalCoins", 100);
        {
            FullDisk full;
            prefs.SetInt("TotalCoins", 110);  // a coin picked up
            prefs.SetFloat("BestKM", 2.5f);
            prefs.DeleteKey("k3");
            prefs.SetInt("TotalCoins", 120);
            for (int i = 0; i < 50; ++i) prefs.SetInt("k4", i);
            // The running game reads what it wrote; nothing pretends to be saved.
            EXPECT_EQ(prefs.GetInt("TotalCoins"), 120);
            EXPECT_EQ(prefs.GetFloat("BestKM"), 2.5f);
            EXPECT_FALSE(prefs.HasKey("k3"));
            EXPECT_EQ(prefs.GetInt("k3", -1), -1);
            EXPECT_EQ(prefs.GetInt("k4"), 49);
            EXPECT_EQ(prefs.GetFloat("TotalCoins", -1), -1);  // a key holds one type
            EXPECT_EQ(prefs.unsavedChanges(), 4u);
            EXPECT_FALSE(prefs.Flush());
            MemoryLog peek;
            EXPECT_EQ(SqlitePrefs(file, peek).GetInt("TotalCoins"), 100);  // not in the file
            // One line for the first failure, however many follow.
            EXPECT_EQ(log.Count("could not be saved", LogLevel::Error), 1);
            EXPECT_EQ(log.lines().size(), 1u);
        }
        // The disk has room again: a set within the second after the last try waits its turn,
        // the first after it saves them all.
        clock.Advance(std::chrono::milliseconds(999));
        prefs.SetInt("Music", 2);
        EXPECT_EQ(prefs.unsavedChanges(), 5u);
        clock.Advance(std::chrono::milliseconds(1));
        prefs.SetInt("Music", 3);
        EXPECT_EQ(prefs.unsavedChanges(), 0u);
        EXPECT_TRUE(log.Contains("saved the 5 changes kept in memory"));
    }
    SqlitePrefs reopened(file, log);
    EXPECT_EQ(reopened.GetInt("TotalCoins"), 120);
    EXPECT_EQ(reopened.GetFloat("BestKM"), 2.5f);
    EXPECT_FALSE(reopened.HasKey("k3"));
    EXPECT_EQ(reopened.GetInt("k4"), 49);
    EXPECT_EQ(reopened.GetInt("Music"), 3);
    EXPECT_EQ(log.Count("", LogLevel::Error), 1);
}

TEST_F(TempFolder, ChangesThatNeverReachTheFileAreReportedLostNotSaved) {
    const fs::path file = dir_ / "prefs.db";
    MemoryLog log;
    std::optional<FullDisk> full;
    {
        SqlitePrefs prefs(file, log);
        prefs.SetInt("TotalCoins", 100);
        prefs.DeleteAll();
        prefs.SetInt("TotalCoins", 5);
        full.emplace();
        prefs.DeleteAll();  // the reset button
        EXPECT_FALSE(prefs.HasKey("TotalCoins"));
        prefs.SetInt("FirstRun", 3);
        EXPECT_EQ(prefs.GetInt("TotalCoins", -1), -1);
        EXPECT_EQ(prefs.GetInt("FirstRun"), 3);
    }  // closed while the disk is still full
    full.reset();
    EXPECT_TRUE(log.Contains("2 changes could not be saved"));
    EXPECT_FALSE(log.Contains("saved the"));
    SqlitePrefs reopened(file, log);
    EXPECT_EQ(reopened.GetInt("TotalCoins"), 5);
    EXPECT_FALSE(reopened.HasKey("FirstRun"));
}

// A disk without room when the game starts: the store plays in memory from the saved values and
// tries the disk again as play goes on, so what is played reaches the file once there is room
// (and, when there never is, the close says what was lost and the file keeps what it held).
TEST_F(TempFolder, AStoreWithoutRoomAtStartReachesTheFileOnceThereIsRoom) {
    const fs::path file = dir_ / "prefs.db";
    for (bool roomLater : {true, false}) {
        SCOPED_TRACE(roomLater ? "room later" : "never room");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        MemoryLog log;
        {
            SqlitePrefs prefs(file, log);
            prefs.SetInt("TotalCoins", 29093);
            prefs.SetInt("CurrentLevel", 4);
        }
        {
            std::optional<FullDisk> full(std::in_place);
            HandClock clock;
            SqlitePrefs prefs(file, log, SqlitePrefs::Access::ReadWrite, clock.Get());
            ASSERT_TRUE(prefs.inMemory());
            EXPECT_TRUE(prefs.retryingDisk());
            EXPECT_EQ(prefs.GetInt("TotalCoins"), 29093);
            prefs.SetInt("TotalCoins", 30000);
            prefs.DeleteKey("CurrentLevel");
            prefs.SetFloat("BestKM", 1.5f);
            if (roomLater) full.reset();
            clock.Advance(std::chrono::seconds(1));
            prefs.SetInt("TotalCoins", 34454);  // a coin, a second later
            EXPECT_EQ(prefs.inMemory(), !roomLater);
            EXPECT_EQ(prefs.unsavedChanges(), roomLater ? 0u : 3u);
            EXPECT_EQ(prefs.GetInt("TotalCoins"), 34454);
            EXPECT_FALSE(prefs.HasKey("CurrentLevel"));
        }
        SqlitePrefs reopened(file, log);
        EXPECT_EQ(reopened.GetInt("TotalCoins"), roomLater ? 34454 : 29093);
        EXPECT_EQ(reopened.GetInt("CurrentLevel"), roomLater ? 0 : 4);
        EXPECT_EQ(reopened.GetFloat("BestKM"), roomLater ? 1.5f : 0.0f);
        EXPECT_EQ(log.Contains("saved the 3 changes kept in memory"), roomLater);
        EXPECT_EQ(log.Contains("3 changes could not be saved"), !roomLater);
        EXPECT_EQ(testing_prefs::IntegrityCheck(file), "ok");
    }
}

// A folder of a given size of its own (a tmpfs), where the system lets the test mount one.
class SmallFolder : public TempFolder {
  protected:
    bool Mount(int kib) {
        const std::string options = "size=" + std::to_string(kib) + "k";
        mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted_;
    }
    void TearDown() override {
        if (mounted_) umount(dir_.c_str());
        TempFolder::TearDown();
    }
    bool mounted_ = false;
};

TEST_F(SmallFolder, TheStoreWorksInFortyEightKibAndFallsBackCleanlyBelow) {
    struct Case {
        int kib;
        bool works;
    };
    // The -shm takes 32 KiB, the database 8 KiB (made whole before it takes its name) and a WAL
    // cut back after every commit one frame: 48 KiB on a filesystem of 4 KiB blocks.
    for (Case c : {Case{52, true}, Case{48, true}, Case{44, false}, Case{24, false}}) {
        SCOPED_TRACE(c.kib);
        if (!Mount(c.kib)) GTEST_SKIP() << "no tmpfs may be mounted here";
        MemoryLog log;
        {
            SqlitePrefs prefs(dir_ / "prefs.db", log);
            EXPECT_EQ(prefs.inMemory(), !c.works);
            for (int i = 0; i < 300; ++i) {
                prefs.SetInt("TotalCoins", i);
                prefs.SetFloat("K" + std::to_string(i % 30), float(i));
            }
            EXPECT_EQ(prefs.GetInt("TotalCoins"), 299);
            EXPECT_EQ(prefs.unsavedChanges(), c.works ? 0u : 31u);
        }
        if (c.works) {
            EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
            EXPECT_EQ(SqlitePrefs(dir_ / "prefs.db", log).GetInt("TotalCoins"), 299);
        } else {
            ASSERT_EQ(log.lines().size(), 2u);
            EXPECT_NE(log.lines()[0].text.find("cannot be used"), std::string::npos);
            EXPECT_NE(log.lines()[0].text.find("trying the disk again"), std::string::npos);
            EXPECT_NE(log.lines()[1].text.find("31 changes could not be saved"), std::string::npos);
            EXPECT_TRUE(fs::is_empty(dir_));  // nothing of the store is left behind
        }
        umount(dir_.c_str());
        mounted_ = false;
    }
}

}  // namespace
}  // namespace lf

// Every set that returned is on disk: a writer killed with SIGKILL at random moments loses
// nothing it acknowledged, and the file stays a sound database.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "prefs_fixture.h"

namespace lf {
namespace {

using testing_prefs::TempFolder;

std::string SeqKey(std::int32_t i) {
    return "seq" + std::to_string(i);
}

// The child's whole life: open, then set and acknowledge until killed.
[[noreturn]] void RunWriter(const std::filesystem::path& file, std::int32_t first, int ackFd) {
    MemoryLog log;
    SqlitePrefs prefs(file, log);
    if (prefs.inMemory() || prefs.movedAside()) _exit(3);
    for (std::int32_t i = first;; ++i) {
        prefs.SetInt(SeqKey(i), i);
        prefs.SetFloat("last", static_cast<float>(i));
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
}

// Reads acknowledgements until `wanted` have come (or the pipe closes); returns the last one.
std::int32_t ReadAcks(int fd, int wanted, std::int32_t last) {
    for (int n = 0; n < wanted; ++n) {
        std::int32_t ack = 0;
        if (read(fd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) break;
        last = ack;
    }
    return last;
}

TEST_F(TempFolder, AcknowledgedSetsSurviveSigkill) {
    const auto file = dir_ / "prefs.db";
    XoshiroRandom rng(20261222);
    std::int32_t acknowledged = -1;
    const int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, acknowledged + 1, fds[1]);
        }
        close(fds[1]);
        // Kill at once (during the open), after a few sets, or after many, then a little
        // later still so the kill lands anywhere inside a set.
        int wanted = round == 0 ? 0 : rng.Range(1, 600);
        acknowledged = ReadAcks(fds[0], wanted, acknowledged);
        std::this_thread::sleep_for(std::chrono::microseconds(rng.Range(0, 2000)));
        kill(child, SIGKILL);
        // Acknowledgements already in the pipe count: those sets had returned.
        acknowledged = ReadAcks(fds[0], 1 << 30, acknowledged);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

        MemoryLog log;
        {
            SqlitePrefs prefs(file, log);
            ASSERT_FALSE(prefs.inMemory());
            ASSERT_FALSE(prefs.movedAside());
            for (std::int32_t i = 0; i <= acknowledged; ++i) {
                ASSERT_EQ(prefs.GetInt(SeqKey(i), -1), i) << "round " << round;
            }
            if (acknowledged >= 0) {
                EXPECT_GE(prefs.GetFloat("last"), static_cast<float>(acknowledged) - 1);
            }
        }
        EXPECT_TRUE(log.lines().empty());
        ASSERT_EQ(testing_prefs::IntegrityCheck(file), "ok") << "round " << round;
    }
    EXPECT_GT(acknowledged, 100);
}

}  // namespace
}  // namespace lf

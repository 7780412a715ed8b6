#pragma once
// Kills a writer of the preference store with SIGKILL at random moments and checks, after each
// kill, that the file is a sound database holding every set the writer had acknowledged. The
// durability test runs a few trials; lanefire_prefs_kill runs a thousand.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/log.h"
#include "engine/services/random.h"

namespace lf::testing_prefs {

inline std::string SeqKey(std::int32_t i) {
    return "seq" + std::to_string(i);
}

// The writer's whole life: open, then set and acknowledge until killed. A set is acknowledged
// only once it is in the file, as the store says.
[[noreturn]] inline void RunWriter(const std::filesystem::path& file, std::int32_t first,
                                   int ackFd) {
    MemoryLog log;
    SqlitePrefs prefs(file, log);
    if (prefs.inMemory() || prefs.movedAside()) _exit(3);
    for (std::int32_t i = first;; ++i) {
        prefs.SetInt(SeqKey(i), i);
        prefs.SetFloat("last", static_cast<float>(i));
        if (prefs.unsavedChanges() != 0) _exit(5);
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
}

// Reads acknowledgements until `wanted` have come (or the pipe closes); returns the last one.
inline std::int32_t ReadAcks(int fd, int wanted, std::int32_t last) {
    for (int n = 0; n < wanted; ++n) {
        std::int32_t ack = 0;
        if (read(fd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) break;
        last = ack;
    }
    return last;
}

struct KillTrials {
    int trials = 0;
    int corrupt = 0;           // a check of the file failed, or it was moved aside
    int lostAcknowledged = 0;  // trials in which an acknowledged set was missing
    int writerFailures = 0;    // the writer stopped by itself instead of being killed
    int logged = 0;            // trials whose reopening logged anything
    std::int32_t acknowledged = -1;
};

// Runs `trials` kills of writers on the same file, each writer going on from the last
// acknowledged set; stops early at the first problem when stopAtFirst.
inline KillTrials RunKillTrials(const std::filesystem::path& file, int trials, std::uint64_t seed,
                                bool stopAtFirst) {
    KillTrials r;
    XoshiroRandom rng(seed);
    for (int round = 0; round < trials; ++round) {
        ++r.trials;
        int fds[2];
        if (pipe(fds) != 0) break;
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            RunWriter(file, r.acknowledged + 1, fds[1]);
        }
        close(fds[1]);
        // Kill at once (during the open), after a few sets, or after many, then a little
        // later still so the kill lands anywhere inside a set.
        const int wanted = round % 8 == 0 ? 0 : rng.Range(1, 600);
        r.acknowledged = ReadAcks(fds[0], wanted, r.acknowledged);
        std::this_thread::sleep_for(std::chrono::microseconds(rng.Range(0, 2000)));
        kill(child, SIGKILL);
        // Acknowledgements already in the pipe count: those sets had returned.
        r.acknowledged = ReadAcks(fds[0], 1 << 30, r.acknowledged);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        bool bad = false;
        if (!WIFSIGNALED(status)) {
            ++r.writerFailures;
            bad = true;
        }
        MemoryLog log;
        {
            SqlitePrefs prefs(file, log);
            if (prefs.inMemory() || prefs.movedAside()) {
                ++r.corrupt;
                bad = true;
            }
            for (std::int32_t i = 0; i <= r.acknowledged; ++i) {
                if (prefs.GetInt(SeqKey(i), -1) != i) {
                    ++r.lostAcknowledged;
                    bad = true;
                    break;
                }
            }
        }
        if (!log.lines().empty()) ++r.logged;
        if (bad && stopAtFirst) break;
    }
    return r;
}

}  // namespace lf::testing_prefs

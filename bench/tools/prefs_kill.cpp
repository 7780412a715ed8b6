// lanefire_prefs_kill: the preference store's durability under SIGKILL. A writer sets and
// acknowledges values until it is killed at a random moment; after each kill the file must
// open as a sound database with every acknowledged set in it. Takes minutes for 1000 trials.
//
//   lanefire_prefs_kill [TRIALS] [SEED] [FOLDER]     default: 1000 trials, seed 1, a temp folder
//
// Prints one JSON line: trials, corrupt, lost_acknowledged, writer_failures, logged,
// acknowledged (sets in all), integrity ("ok") and seconds. Exits 1 on any problem.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/prefs/kill_trials.h"
#include "engine/prefs/prefs_fixture.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int trials = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const fs::path dir =
        argc > 3 ? fs::path(argv[3])
                 : fs::temp_directory_path() / ("lanefire_prefs_kill_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    fs::remove(file);
    const auto start = std::chrono::steady_clock::now();
    const auto r = lf::testing_prefs::RunKillTrials(file, trials, seed, false);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string integrity = lf::testing_prefs::IntegrityCheck(file);
    std::printf(
        "{\"trials\": %d, \"corrupt\": %d, \"lost_acknowledged\": %d, "
        "\"writer_failures\": %d, \"logged\": %d, \"acknowledged\": %d, "
        "\"integrity\": \"%s\", \"seconds\": %.1f}\n",
        r.trials, r.corrupt, r.lostAcknowledged, r.writerFailures, r.logged, r.acknowledged + 1,
        integrity.c_str(), seconds);
    if (argc <= 3) fs::remove_all(dir);
    const bool ok = r.trials == trials && r.corrupt == 0 && r.lostAcknowledged == 0 &&
                    r.writerFailures == 0 && integrity == "ok";
    return ok ? 0 : 1;
}

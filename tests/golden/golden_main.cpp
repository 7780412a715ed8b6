// lanefire_golden: plays the golden runs (golden_run.h) and prints a line of the golden file
// for each map; then plays each again from its recording and says whether the replay gave the
// same line. The browser test runs it as WebAssembly in Chromium and compares its lines with
// tests/scenario/determinism_golden.txt, which the desktop and arm64 builds reproduce.

#include <cstdio>
#include <string>

#include "engine/replay/tape.h"
#include "golden/golden_run.h"

int main() {
    using namespace lf;
    int failed = 0;
    for (BanditParams::Maps map : golden::kMaps) {
        const char* name = BanditParams::MapName(map);
        const std::string file = std::string("/tmp/golden-") + name + ".lfrec";
        golden::PlayOptions record;
        record.recordTo = file;
        const golden::Recording live =
            golden::Play(map, golden::kSeed, golden::kCheckpoints, record);
        std::printf("%s\n", golden::Line(name, live).c_str());
        for (const std::string& p : live.problems) std::printf("problem %s: %s\n", name, p.c_str());
        Tape tape;
        std::string error;
        golden::PlayOptions replay;
        replay.replay = &tape;
        const bool loaded = tape.Load(file, LANEFIRE_VERSION, &error);
        const bool same =
            loaded && golden::Line(name, golden::Play(map, 0, golden::kCheckpoints, replay)) ==
                          golden::Line(name, live);
        std::printf("replay %s %s%s\n", name, same ? "same" : "PARTED",
                    loaded ? "" : (" " + error).c_str());
        failed += !same || !live.problems.empty();
        std::fflush(stdout);
    }
    std::printf("golden done %d\n", failed);
    return failed ? 1 : 0;
}

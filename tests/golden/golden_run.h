#pragma once
// The golden runs: seeded headless runs of the bot, one on each map, hashed so that every build
// type and every platform can be held to the hashes in tests/scenario/determinism_golden.txt.
// The determinism test checks them in the desktop and arm64 builds
// (tests/scenario/determinism_test.cpp); lanefire_golden prints them for the browser test.
//
// What is hashed: every body (app/run_hash.h) at fixed frames; the run's statistics at the end,
// bit for bit; and the summary line without what the run cost. The run is long enough for the
// pools to hand out recycled vehicles and for the road to stream on, on every map; a run that
// ends is retried from its panel. Each run can be recorded as it plays (--record's format), and
// a recording played back in place of the bot must give the same hashes.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/bandit_params.h"
#include "platform/stats.h"

namespace lf {
class Tape;
}

namespace lf::golden {

inline constexpr int kCheckpointFrames = 600;  // ten seconds of play, twenty of game time
inline constexpr int kCheckpoints = 6;
inline constexpr std::uint64_t kSeed = 11;

struct Recording {
    std::vector<std::string> entries;  // "600:<hash>", ..., "stats:<hash>", "summary:<hash>"
    std::string summary;
    Stats stats;
    int runs = 1;
    bool recycled = false;  // some run handed out more vehicles of a pool than it ever made
    std::vector<std::string> problems;  // what went wrong on the way (none in a good run)
};

struct PlayOptions {
    std::string recordTo;           // also records the run to this file
    const Tape* replay = nullptr;   // plays this recording back: its seed, store and input
    std::ostream* trace = nullptr;  // what is hashed, as text
};

// The bot on the first level of `map` from a fresh store, `checkpoints` times kCheckpointFrames
// frames (a replay takes its seed and store from the recording).
Recording Play(BanditParams::Maps map, std::uint64_t seed, int checkpoints,
               const PlayOptions& options = {});

// "<map> <entry> <entry> ...", a line of the golden file.
std::string Line(std::string_view map, const Recording& r);

inline constexpr BanditParams::Maps kMaps[] = {BanditParams::Maps::City, BanditParams::Maps::Desert,
                                               BanditParams::Maps::Jungle};

}  // namespace lf::golden

#pragma once
// The one-line JSON summary that ends a headless run.

#include <string>

namespace lf {
class Runtime;
}

namespace lf::app {

// frames, game_seconds, real_seconds, scene, then the run's statistics ("spawned.Car" becomes
// "spawned": {"Car": ...}); once a level has been played they include kills (bandits),
// destroyed (every vehicle), coins (collected in the run), outcome ("win", "loss", "running"),
// death (the cause's event name, or null), health (at the end), bosses (beaten) and waves
// (begun, the first included); levels_won, balance and cars_owned; bodies, a hash of every
// body's state (app/run_hash.h). Last comes "timing", what the run cost: frame_cpu_ms (p50, p99,
// max of the main thread's processor time per frame), fps (windowed runs), peak_rss_mb and the
// quality level's name; two runs of a seed differ only there and in real_seconds.
std::string SummaryLine(Runtime& runtime, double realSeconds);

}  // namespace lf::app

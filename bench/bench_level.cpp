// The level scene headless: a frame of steady autoplay (logic and physics) with the physics
// share beside it and heap allocations per frame, and the cost of loading the level.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/physics/physics_world.h"
#include "keep_run_going.h"
#include "platform/scene.h"
#include "support/headless_game.h"

namespace lf {
namespace {

// The bot plays the level on the headless harness; the log keeps warnings and errors.
struct LevelBench : test::HeadlessGame<> {
    LevelBench() : HeadlessGame(1, Options()) {}
    static test::HeadlessOptions Options() {
        test::HeadlessOptions o;
        o.autoplay = true;
        o.logLevel = LogLevel::Warning;
        return o;
    }
};

// One frame of 1/60 s once the run has settled (pools filled, road streaming, traffic about),
// with the run kept going whatever the bot runs into.
void BM_LevelFrame(benchmark::State& state) {
    LevelBench b;
    b.rt().StartScene("Level");
    for (int i = 0; i < 3600; ++i) {  // a minute of play to warm up
        bench::KeepRunGoing(b.rt());
        b.Frames();
    }
    b.rt().SetProfiling(true);
    double physicsBefore = b.rt().FixedStepSeconds<PhysicsWorld>();
    std::uint64_t allocsBefore = bench::AllocationCount();
    std::uint64_t frames = 0, framesWithAllocs = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bench::KeepRunGoing(b.rt());
        std::uint64_t a = bench::AllocationCount();
        b.Frames();
        framesWithAllocs += bench::AllocationCount() != a;
        ++frames;
    }
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double physics = b.rt().FixedStepSeconds<PhysicsWorld>() - physicsBefore;
    state.counters["physics_share"] = total > 0 ? physics / total : 0;
    state.counters["physics_ms_per_frame"] = physics * 1000.0 / double(frames);
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount() - allocsBefore) / double(frames);
    state.counters["frames_with_allocs"] = double(framesWithAllocs) / double(frames);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Building the level: the scene, the pools' first copies, the first road piece and the car.
void BM_LevelLoad(benchmark::State& state) {
    LevelBench b;
    b.rt().StartScene("Level");  // first build pays for shared meshes; later loads do not
    for (auto _ : state) {
        b.rt().StartScene("Level");
        benchmark::DoNotOptimize(b.rt().objectCount());
    }
    state.counters["objects"] = double(b.rt().objectCount());
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lf

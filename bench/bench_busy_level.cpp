// The busiest stretch of a level, headless: a spawn tick every 7 m instead of every 20, so that
// 40 and more vehicles share the road, with the bot's gun firing on them and their wrecks
// scattering. Reports the median and 99th percentile of the frame, the vehicles on the road and
// heap allocations per frame once the pools have filled. The run is kept going (keep_run_going.h)
// so that the busy road lasts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "alloc_counter.h"
#include "engine/physics/physics_world.h"
#include "game/world/level_manager.h"
#include "keep_run_going.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "support/headless_game.h"

namespace lf {
namespace {

constexpr float kBusyStep = 7;  // metres of road between spawn ticks

struct BusyLevel : test::HeadlessGame<> {
    BusyLevel() : HeadlessGame(5, Options()) {}
    static test::HeadlessOptions Options() {
        test::HeadlessOptions o;
        o.autoplay = true;
        o.logLevel = LogLevel::Warning;
        return o;
    }
    LevelManager* manager() { return LevelManager::Instance(rt()); }
    int VehiclesOnRoad() {
        int n = 0;
        for (const auto& entry : manager()->carsInScene)
            n += entry.carTrans && entry.carTrans->gameObject().activeInHierarchy();
        return n;
    }
};

void BM_BusyLevelFrame(benchmark::State& state) {
    BusyLevel b;
    b.prefs.SetInt("CurrentLevel", 2);  // buses, two bandits, no boss to end the traffic
    b.rt().StartScene("Level");
    b.Frames(2);
    b.manager()->timerDistance = kBusyStep;
    for (int i = 0; i < 60 * 150; ++i) {  // two and a half minutes for the pools to fill
        bench::KeepRunGoing(b.rt());
        b.Frames();
    }
    std::vector<double> frameMs;
    frameMs.reserve(1 << 20);
    b.rt().SetProfiling(true);
    const double physicsBefore = b.rt().FixedStepSeconds<PhysicsWorld>();
    std::uint64_t allocsBefore = bench::AllocationCount();
    double destroyedBefore = b.rt().stats().Number("destroyed");
    std::uint64_t framesWithAllocs = 0;
    long vehicles = 0;
    int fewest = 1 << 30;
    for (auto _ : state) {
        bench::KeepRunGoing(b.rt());
        const std::uint64_t a = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        b.Frames();
        const auto end = std::chrono::steady_clock::now();
        framesWithAllocs += bench::AllocationCount() != a;
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        const int onRoad = b.VehiclesOnRoad();
        vehicles += onRoad;
        fewest = std::min(fewest, onRoad);
    }
    const double frames = static_cast<double>(frameMs.size());
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["physics_ms_per_frame"] =
        (b.rt().FixedStepSeconds<PhysicsWorld>() - physicsBefore) * 1000.0 / frames;
    state.counters["vehicles_mean"] = static_cast<double>(vehicles) / frames;
    state.counters["vehicles_min"] = fewest;
    state.counters["destroyed_per_s"] =
        (b.rt().stats().Number("destroyed") - destroyedBefore) / (frames / 60.0);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / frames;
    state.counters["frames_with_allocs"] = static_cast<double>(framesWithAllocs) / frames;
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
}  // namespace lf

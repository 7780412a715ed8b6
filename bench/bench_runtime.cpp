// The runtime's own costs: a frame of many updating components, resuming routines, and heap
// allocations per frame in steady state.

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/runtime.h"
#include "support/memory_services.h"

namespace lf {
namespace {

struct BenchRuntime {
    MemoryServices<> services;
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(services.Services());
};

class Spinner : public Component {
public:
    void Update() override { angle += engine().time().deltaTime(); }
    float angle = 0;
};

// Cost of a frame with N objects of one updating component each; per-Update overhead is the
// frame time divided by N (the Update body itself is a single add).
void BM_RuntimeFrame(benchmark::State& state) {
    BenchRuntime b;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) b.rt->CreateObject("Spinner").AddComponent<Spinner>();
    b.rt->Tick(1.0 / 60);  // Start phase
    for (auto _ : state) b.rt->Tick(1.0 / 60);
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(n) * state.iterations(),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RuntimeFrame)->Arg(1000)->Arg(10000);

class Looper : public Component {
public:
    Routine Loop() {
        for (;;) co_await NextFrame{};
    }
};

// Cost of resuming a routine: N routines waiting a frame each, minus the bare frame.
void BM_RoutineResume(benchmark::State& state) {
    BenchRuntime b;
    const int n = static_cast<int>(state.range(0));
    GameObject& go = b.rt->CreateObject("Loops");
    Looper& looper = go.AddComponent<Looper>();
    for (int i = 0; i < n; ++i) looper.StartRoutine(looper.Loop());
    b.rt->Tick(1.0 / 60);
    for (auto _ : state) b.rt->Tick(1.0 / 60);
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(n) * state.iterations(),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000);

class Busy : public Component {
public:
    Busy() { BindMethod("Tick", &Busy::Ring); }
    void Update() override {
        if (++frames % 10 == 0) StartRoutine(Wait());
        if (frames % 7 == 0) Invoke("Tick", 0.05f);
    }
    void Ring() { ++rings; }
    Routine Wait() {
        co_await WaitForSeconds(0.1f);
        co_await EndOfFrame{};
    }
    int frames = 0;
    int rings = 0;
};

// Heap allocations per frame once warm: updates, routines started and finished, delayed calls.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    BenchRuntime b;
    for (int i = 0; i < 200; ++i) b.rt->CreateObject("Busy").AddComponent<Busy>();
    for (int i = 0; i < 600; ++i) b.rt->Tick(1.0 / 60);  // warm: vectors at their size
    std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        b.rt->Tick(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace
}  // namespace lf

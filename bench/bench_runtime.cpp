// The runtime's own costs: a frame of many updating components, resuming routines, heap
// allocations per frame in steady state, and creating and destroying objects.

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/runtime.h"
#include "platform/resources.h"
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
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(),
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
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(),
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

class Mover : public Component {
  public:
    void Update() override { transform().Translate({0, 0, engine().time().deltaTime()}); }
};

class Blinker : public Component {
  public:
    void Start() override { lit = true; }
    void LateUpdate() override { lit = !lit; }
    bool lit = false;
};

// A small template like the game's props: a root with two children, four components.
void RegisterProp(Runtime& rt) {
    rt.resources().RegisterPrefab("Prop", [](GameObject& root) {
        root.AddComponent<Mover>();
        root.AddComponent<Spinner>();
        Engine& e = root.engine();
        e.CreateObject("Light", &root.transform()).AddComponent<Blinker>();
        e.CreateObject("Body", &root.transform()).AddComponent<Spinner>();
    });
}

constexpr int kBatch = 256;

// Instantiating the template (three objects): time and heap allocations per copy, once the
// runtime has made and destroyed copies before.
void BM_ObjectCreate(benchmark::State& state) {
    BenchRuntime b;
    RegisterProp(*b.rt);
    const Prefab* prop = b.rt->resources().LoadPrefab("Prop");
    std::vector<GameObject*> made;
    made.reserve(kBatch);
    std::uint64_t allocs = 0, copies = 0;
    for (auto _ : state) {
        std::uint64_t before = bench::AllocationCount();
        made.push_back(&b.rt->Instantiate(*prop, {1, 0, 2}, {}));
        allocs += bench::AllocationCount() - before;
        ++copies;
        if (made.size() == kBatch) {
            state.PauseTiming();
            for (GameObject* go : made) b.rt->Destroy(*go);
            b.rt->Tick(1.0 / 60);
            made.clear();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_copy"] = double(allocs) / double(copies);
}
BENCHMARK(BM_ObjectCreate);

// Destroying copies of the template: Destroy and the end-of-frame removal, per copy, with
// `range(0)` copies destroyed in the same frame (the cost per copy should not grow with it).
void BM_ObjectDestroy(benchmark::State& state) {
    BenchRuntime b;
    RegisterProp(*b.rt);
    const Prefab* prop = b.rt->resources().LoadPrefab("Prop");
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> made;
    made.reserve(static_cast<std::size_t>(n));
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) made.push_back(&b.rt->Instantiate(*prop));
        b.rt->Tick(1.0 / 60);  // Start phase, so the copies are fully live
        state.ResumeTiming();
        std::uint64_t before = bench::AllocationCount();
        for (GameObject* go : made) b.rt->Destroy(*go);
        b.rt->Tick(1.0 / 60);
        allocs += bench::AllocationCount() - before;
        made.clear();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_copy"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_copy"] = double(allocs) / double(state.iterations() * n);
}
BENCHMARK(BM_ObjectDestroy)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace lf

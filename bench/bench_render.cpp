// The renderer on Mesa's software rasteriser at 540 x 960: frames per second of the gallery and
// of a road with 500 meshes on each quality level, the CPU time to submit one frame of the 500
// meshes, and heap allocations per frame in steady play (interface drawing included; the goal
// is 0). Needs a display or SDL's offscreen driver (picked automatically without DISPLAY).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "content/gallery.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_system.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace lf {
namespace {

class QuietLog final : public Log {
  public:
    void Write(LogLevel, std::string_view) override {}
    void SetLevel(LogLevel) override {}
};

class BenchApp final : public App {
  public:
    bool OpenURL(std::string_view) override { return false; }
    std::string_view identifier() const override { return "org.lanefire.bench"; }
    void Quit() override {}
    bool quitRequested() const override { return false; }
    std::span<const std::string> qualityNames() const override { return names_; }
    int qualityLevel() const override { return level; }
    void SetQualityLevel(int index, bool) override { level = index; }
    int level = 2;

  private:
    std::vector<std::string> names_{"Low", "Medium", "High"};
};

// 500 meshes along a road: five shapes, six materials, a camera behind them.
void BuildManyMeshes(Engine& e) {
    std::shared_ptr<const Mesh> shapes[] = {
        Mesh::Box({1.8f, 1.2f, 4}), Mesh::BevelBox({1.8f, 1.4f, 4}, 0.15f),
        Mesh::Cylinder(0.6f, 2, 12), Mesh::Sphere(0.8f, 10), Mesh::Wedge({1.8f, 1, 2})};
    std::shared_ptr<Material> paints[] = {
        Material::Create("A", {0.9f, 0.2f, 0.2f}),    Material::Create("B", {0.2f, 0.5f, 0.9f}),
        Material::Create("C", {0.95f, 0.8f, 0.2f}),   Material::Create("D", {0.3f, 0.75f, 0.35f}),
        Material::Create("E", {0.85f, 0.85f, 0.85f}), Material::Create("F", {0.6f, 0.3f, 0.8f})};
    GameObject& road = e.CreateObject("Road");
    road.transform().setPosition({0, 0, 100});
    road.AddComponent<MeshRenderer>(Mesh::Plane({30, 260}),
                                    Material::Create("Road", {0.32f, 0.33f, 0.36f}));
    for (int i = 0; i < 500; ++i) {
        GameObject& go = e.CreateObject("Mesh");
        float x = static_cast<float>(i % 10) * 2.8f - 12.6f;
        float z = static_cast<float>(i / 10) * 4.5f;
        go.transform().setPosition({x, 0.8f, z});
        go.transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        go.AddComponent<MeshRenderer>(shapes[i % 5], paints[(i / 5) % 6]);
    }
    GameObject& cam = e.CreateObject("Camera");
    cam.transform().setPosition({0, 9, -14});
    cam.transform().setEulerAngles({18, 0, 0});
    cam.AddComponent<Camera>().farClipPlane = 400;
}

struct WindowRun {
    QuietLog log;
    BenchApp app;
    std::unique_ptr<Runtime> runtime;
    WindowSystem* window = nullptr;
    std::string error;

    WindowRun(const char* scene, void (*build)(Engine&), int quality) {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        app.level = quality;
        RuntimeServices s;
        s.log = &log;
        s.app = &app;
        s.headless = false;
        runtime = std::make_unique<Runtime>(s);
        window = WindowSystem::Open(*runtime, WindowOptions{}, &app, &error);
        if (!window) return;
        UiSystem::Install(*runtime);
        runtime->scenes().AddToBuild(scene, build);
        runtime->StartScene(scene);
        // Warm up: GPU copies made, lists and buffers at their steady size.
        for (int i = 0; i < 120; ++i) runtime->Tick(1.0 / 60.0);
    }
};

void ReportFrames(benchmark::State& state, WindowRun& run, void (*frame)(WindowRun&)) {
    std::uint64_t allocs = bench::AllocationCount();
    std::int64_t frames = 0;
    double submit = 0, prepare = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame(run);
        submit += run.window->renderer().stats().submitMs;
        prepare += run.window->renderer().stats().prepareMs;
        ++frames;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocs = bench::AllocationCount() - allocs;
    const RenderStats& st = run.window->renderer().stats();
    state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
    state.counters["render_ms"] = frames ? submit / static_cast<double>(frames) : 0;
    state.counters["prepare_ms"] = frames ? prepare / static_cast<double>(frames) : 0;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["meshes_drawn"] = st.meshesDrawn;
}

void TickFrame(WindowRun& run) {
    run.runtime->Tick(1.0 / 60.0);
}

// A whole frame (game, renderer, interface, swap) of the gallery.
void BM_GalleryFrame(benchmark::State& state) {
    WindowRun run("Gallery", BuildGalleryScene, static_cast<int>(state.range(0)));
    if (!run.window) return state.SkipWithError(run.error.c_str());
    ReportFrames(state, run, TickFrame);
}
BENCHMARK(BM_GalleryFrame)
    ->DenseRange(0, 2)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole frame of the 500-mesh road.
void BM_Meshes500Frame(benchmark::State& state) {
    WindowRun run("Meshes", BuildManyMeshes, static_cast<int>(state.range(0)));
    if (!run.window) return state.SkipWithError(run.error.c_str());
    ReportFrames(state, run, TickFrame);
}
BENCHMARK(BM_Meshes500Frame)
    ->DenseRange(0, 2)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Renderer::Render alone for the 500 meshes, without the game frame and the swap. The CPU
// column is this thread's time in Render: our work plus what Mesa does on the calling thread;
// prepare_ms is our part alone (culling, batching, instance data).
void BM_Meshes500Submit(benchmark::State& state) {
    WindowRun run("Meshes", BuildManyMeshes, static_cast<int>(state.range(0)));
    if (!run.window) return state.SkipWithError(run.error.c_str());
    ReportFrames(state, run, [](WindowRun& r) { r.window->renderer().Render(true); });
}
BENCHMARK(BM_Meshes500Submit)
    ->DenseRange(0, 2)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace lf

// The interface in steady play: the widget gallery on a phone screen with one thumb holding a
// steering button and the other sweeping the aim stick, every frame laid out, routed and drawn
// into the draw list. Reports heap allocations per frame (the goal is 0) and the cost.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "content/gallery_widgets.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace lf {
namespace {

class NullLog final : public Log {
  public:
    void Write(LogLevel, std::string_view) override {}
    void SetLevel(LogLevel) override {}
};

struct GalleryRun {
    NullLog log;
    std::unique_ptr<Runtime> runtime;
    UiSystem* ui = nullptr;
    Vector2 stick, steer;
    int frame = 0;
    bool ok = false;  // the gallery has the controls this benchmark drives

    GalleryRun() {
        RuntimeServices s;
        s.log = &log;
        s.headless = true;
        runtime = std::make_unique<Runtime>(s);
        ui = &UiSystem::Install(*runtime);
        GameObject& canvas = runtime->CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& gallery = BuildWidgetGallery(*runtime, &canvas.transform());
        ui->UpdateLayout();
        Transform* stickAt = gallery.transform().Find("Content/Touch Stick");
        Transform* steerAt = gallery.transform().Find("Content/Steer Left");
        if (!stickAt || !steerAt) return;
        ok = true;
        stick = stickAt->gameObject().GetComponent<RectTransform>()->pixelRect().center();
        steer = steerAt->gameObject().GetComponent<RectTransform>()->pixelRect().center();
        // The fingers come down once the controls have been on screen long enough to take them.
        for (int i = 0; i < 30; ++i) runtime->Tick(1.0 / 60.0);
        runtime->input().PushPointer({1, PointerInput::Phase::Down, steer});
        runtime->input().PushPointer({2, PointerInput::Phase::Down, stick});
        runtime->Tick(1.0 / 60.0);
        // Warm up: every string, list and buffer reaches the size steady play needs.
        for (int i = 0; i < 240; ++i) Frame();
    }

    void Frame() {
        ++frame;
        float sweep = std::sin(static_cast<float>(frame) * 0.05f) * 60.0f;
        runtime->input().PushPointer({2, PointerInput::Phase::Move, stick + Vector2{sweep, 0}});
        runtime->Tick(1.0 / 60.0);
    }
};

void BM_UiGalleryFrame(benchmark::State& state) {
    GalleryRun run;
    if (!run.ok) return state.SkipWithError("the gallery has no stick or steering button");
    std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        run.Frame();
        ++frames;
    }
    std::uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["draw_commands"] = static_cast<double>(run.ui->drawList().size());
}
BENCHMARK(BM_UiGalleryFrame);

// Layout and the draw list alone, the part the interface adds to every frame.
void BM_UiLayoutAndDrawList(benchmark::State& state) {
    GalleryRun run;
    if (!run.ok) return state.SkipWithError("the gallery has no stick or steering button");
    std::uint64_t before = bench::AllocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        run.ui->BuildDrawList();
        benchmark::DoNotOptimize(run.ui->drawList().size());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames
            ? static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames)
            : 0.0;
}
BENCHMARK(BM_UiLayoutAndDrawList);

}  // namespace
}  // namespace lf

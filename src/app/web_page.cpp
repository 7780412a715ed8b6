/*
 * Hands the game's progress to the browser page by calling small JavaScript functions declared
 * with EM_JS. SceneLoaded records the current frame, and EndFrame compares against it to announce
 * the scene once, on a later frame, and otherwise refreshes the page's counters. The static
 * methods need no installed reporter and pass their text with its length.
 */
#include "app/web_page.h"

#include <emscripten/emscripten.h>

#include <memory>

#include "engine/core/runtime.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace lf::app {

namespace {
// clang-format off
EM_JS(void, lf_page_scene, (const char* name, double frames), {
    var scene = UTF8ToString(name);
    document.body.dataset.scene = scene;
    Module.lfFrames = frames;
    var detail = {scene: scene, frame: frames, at: performance.now()};
    (window.lanefireScenes = window.lanefireScenes || []).push(detail);
    window.dispatchEvent(new CustomEvent('lanefire:scene', {detail: detail}));
});

EM_JS(void, lf_page_frames, (double frames, float timeScale), {
    Module.lfFrames = frames;
    Module.lfTimeScale = timeScale;
});

// The length goes along because a string_view need not end in a null. JSON.parse runs last and
// throws on malformed text, after the console already has it.
EM_JS(void, lf_page_summary, (const char* json, int size), {
    var text = UTF8ToString(json, size);
    var out = document.getElementById('summary');
    if (out) out.textContent = text;
    console.log('lanefire summary ' + text);
    window.dispatchEvent(new CustomEvent('lanefire:summary', {detail: JSON.parse(text)}));
});

EM_JS(void, lf_page_error, (const char* message, int size), {
    var text = UTF8ToString(message, size);
    console.error('lanefire: ' + text);
    if (Module.showError) Module.showError(text);
});
// clang-format on
}  // namespace

PageReporter& PageReporter::Install(Runtime& runtime) {
    return runtime.AddSubsystem(std::make_unique<PageReporter>(runtime));
}

void PageReporter::SceneLoaded() {
    loadedAt_ = runtime_.time().frameCount();
    sceneShown_ = false;
}

void PageReporter::EndFrame() {
    const std::uint64_t frame = runtime_.time().frameCount();
    // With loadedAt_ at 120, frame 120 sends only counters, 121 announces the scene, and 122
    // onwards sends counters again.
    if (sceneShown_ || frame == loadedAt_) {
        lf_page_frames(static_cast<double>(frame), runtime_.time().timeScale());
        return;
    }
    sceneShown_ = true;
    lf_page_scene(runtime_.scenes().activeSceneName().c_str(), static_cast<double>(frame));
}

void PageReporter::PublishSummary(std::string_view json) {
    lf_page_summary(json.data(), static_cast<int>(json.size()));
}

void PageReporter::ShowError(std::string_view message) {
    lf_page_error(message.data(), static_cast<int>(message.size()));
}

}  // namespace lf::app

#pragma once
// What the page learns of the game in the browser build: each scene once its first frame has
// been drawn (the body's data-scene attribute, and a "lanefire:scene" event, also kept in
// window.lanefireScenes, with the frame and the time since the page began to load), the frames
// drawn so far (Module.lfFrames) and the time scale (Module.lfTimeScale: 0 while paused), the
// run's summary at the end of a run of a set number of frames, and errors that stop the game.
// The page's own script and the browser tests read them.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/subsystem.h"

namespace lf {
class Runtime;
}

namespace lf::app {

class PageReporter final : public Subsystem {
  public:
    explicit PageReporter(Runtime& runtime) : runtime_(runtime) {}
    static PageReporter& Install(Runtime& runtime);

    void SceneLoaded() override;
    void EndFrame() override;

    // The summary as one JSON line: in the page's #summary element and on the console.
    static void PublishSummary(std::string_view json);
    // Shows why the game cannot go on, over the canvas.
    static void ShowError(std::string_view message);

  private:
    Runtime& runtime_;
    // A scene loads at the end of a frame; the next frame is the first that draws it.
    std::uint64_t loadedAt_ = 0;
    bool sceneShown_ = false;
};

}  // namespace lf::app

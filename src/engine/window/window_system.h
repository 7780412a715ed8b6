#pragma once
// The game window of windowed runs: the OpenGL context, the renderer, and the event pump that
// feeds Input (keys, mouse, fingers, game controllers), follows resizes and high-DPI drawables,
// tells the runtime when the app goes to the background (the focus lost, minimised), and stops
// the frames while the window is minimised (telling the runtime too: the sound is held). On
// desktops it is the Screen service too: F11 and Alt+Enter switch full screen, whatever scene
// runs.
//
// Two backends implement it, chosen by the build: SDL2 on desktops (sdl_window.cpp) and the
// page's canvas in a browser (web_window.cpp, emscripten's HTML5 API and WebGL 2). In the
// browser the page drives the frames: Run returns at once and the frames follow, one per
// animation frame of the page.
//
// Use from the app:
//   std::string error;
//   WindowSystem* window = WindowSystem::Open(runtime, options, &app, &error);  // before the
//   if (!window) { report error; run headless or stop }                          // UiSystem
//   UiSystem::Install(runtime);
//   ... StartScene ...
//   window->Run();                        // or a loop of WaitWhilePaused / Tick(FrameDelta())
//   if (!options.screenshotPath.empty()) window->SaveScreenshot(options.screenshotPath, &error);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "platform/math.h"

namespace lf {

class App;
class Renderer;
class Runtime;
class UiSystem;

// The command line's window options (parsed by the app).
struct WindowOptions {
    int width = 540;  // portrait by default; window points, the drawable may be larger
    int height = 960;
    bool fullscreen = false;
    std::string title = "Lanefire";
    // The name the desktop knows the game by (its desktop entry's, X11's window class,
    // Wayland's app id); empty leaves the system's choice.
    std::string appId;
    // The window's icon: iconSize x iconSize pixels, rows from the top (empty: none).
    std::vector<Color32> icon;
    int iconSize = 0;
    std::string screenshotPath;  // --screenshot: PNG of the last frame, written by the app
};

class WindowSystem final : public Subsystem {
  public:
    // Opens the window and its context, makes the renderer, adds this subsystem to the runtime
    // and plugs the renderer in as its Graphics service. On failure returns null, sets *error,
    // and leaves the runtime untouched. `app` (optional) receives Quit and gives the quality
    // level.
    static WindowSystem* Open(Runtime& runtime, const WindowOptions& options, App* app,
                              std::string* error);
    ~WindowSystem() override;

    Renderer& renderer() { return *renderer_; }
    // The drawable in pixels.
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }

    // Minimised or sent to the background: the app must not Tick (no frame advances).
    bool paused() const { return minimised_ || background_; }
    // Blocks on window events while paused; returns at once when not paused.
    void WaitWhilePaused();
    // Real seconds since the previous call (pauses left out), for Tick.
    double FrameDelta();
    bool quitRequested() const { return quit_; }

    // The whole main loop: frames at real time until quit, or `maxFrames` frames (0: no limit)
    // of `fixedDelta` seconds each when it is above 0, or of what `nextDelta` says (a replay's
    // recorded deltas); then `finished` is called. On desktops Run returns after that; in a
    // browser it returns at once and the frames follow.
    void Run(std::uint64_t maxFrames = 0, double fixedDelta = 0,
             std::function<void()> finished = {}, std::function<double()> nextDelta = {});
    // Draws the current frame again and writes it as a PNG.
    bool SaveScreenshot(const std::string& path, std::string* error);

    // ---- Subsystem ----
    void BeginFrame(float unscaledDelta) override;
    void Render() override;
    void SceneUnloading() override;

  private:
    // What one backend keeps: the SDL window and its controllers, or the page's canvas.
    struct Backend;

    WindowSystem(Runtime& runtime, App* app);
    bool Create(const WindowOptions& options, std::string* error);
    // The drawable's size in pixels and pixels per window point (or CSS pixel) changed.
    void SetDrawableSize(int width, int height, float pointScaleX, float pointScaleY);
    void ConnectUi();
    int FingerSlot(std::int64_t fingerId, bool allocate);
    void ReleaseFinger(int slot) { fingerUsed_[slot] = false; }
    // Run's loop: whether it is over, and one frame of it.
    bool Done() const;
    void Step();

    Runtime& runtime_;
    App* app_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Renderer> renderer_;
    UiSystem* ui_ = nullptr;
    bool uiLooked_ = false;
    int drawableW_ = 0, drawableH_ = 0;
    float pointScaleX_ = 1, pointScaleY_ = 1;  // drawable pixels per window point
    bool minimised_ = false;
    bool background_ = false;
    bool quit_ = false;
    bool mouseDown_ = false;
    static constexpr int kFingers = 10;
    std::int64_t fingers_[kFingers] = {};
    bool fingerUsed_[kFingers] = {};
    // Run's loop.
    std::uint64_t maxFrames_ = 0;
    std::uint64_t frames_ = 0;
    double fixedDelta_ = 0;
    std::function<double()> nextDelta_;
    std::function<void()> finished_;
};

}  // namespace lf

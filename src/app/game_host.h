#pragma once
// Puts a runtime together with its backends and the game's data and content. The program uses
// it for windowed and headless runs; scenario tests and benchmarks use it headless with
// in-memory services.

#include <memory>
#include <string>

#include "engine/core/runtime.h"

namespace lf {
class WindowSystem;
struct WindowOptions;
}

namespace lf::app {

struct HostOptions {
    bool headless = true;
    bool autoplay = false;
    int width = 540;   // headless interface size in pixels
    int height = 960;
    int safeTop = 0;
    int safeBottom = 0;
    bool audioDevice = true;  // false: sources run on the clock alone (tests, benchmarks)
};

class GameHost {
public:
    // Builds the runtime on the given services (which must outlive the host).
    GameHost(const RuntimeServices& services, const HostOptions& options);
    ~GameHost();

    // Adds physics, graphics (a window when `window` is given and the run is not headless),
    // the interface and audio. Returns false and sets *error when no window could be opened.
    bool AddBackends(const WindowOptions* window, App* app, std::string* error);
    // Registers the tuning asset and the content. False (with *error) on a broken data file.
    bool RegisterGame(std::string* error);

    Runtime& runtime() { return *runtime_; }
    WindowSystem* window() { return window_; }

private:
    HostOptions options_;
    std::unique_ptr<Runtime> runtime_;
    WindowSystem* window_ = nullptr;
};

}  // namespace lf::app

#pragma once
// The level in a window of its own, for the picture tests (under Xvfb, on Mesa's software
// renderer): a game host on in-memory services, with the window's backends, the game registered
// and the level started.

#include <memory>
#include <string>

#include "app/game_host.h"
#include "engine/window/window_system.h"
#include "support/memory_services.h"

namespace lf {

struct WindowedLevel {
    int width = 540;
    int height = 960;
    bool autoplay = true;
    // False: the runtime draws only the frames the test draws itself.
    bool drawsItself = false;
};

// Makes `host` in any case; false, with the reason in `error`, when the level did not start.
inline bool StartWindowedLevel(MemoryServices<>& services, const WindowedLevel& how,
                               std::unique_ptr<app::GameHost>& host, std::string& error) {
    RuntimeServices s = services.Services();
    s.headless = !how.drawsItself;
    app::HostOptions o;
    o.headless = false;
    o.autoplay = how.autoplay;
    o.audioDevice = false;
    o.width = how.width;
    o.height = how.height;
    host = std::make_unique<app::GameHost>(s, o);
    WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    if (!host->AddBackends(&w, &services.app, &error) || !host->RegisterGame(&error)) return false;
    if (host->runtime().StartScene("Level")) return true;
    error = "the level scene did not start";
    return false;
}

}  // namespace lf

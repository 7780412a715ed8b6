// lanefire_garage_window: the garage in a real window, as the program opens it. Measures how long
// a fresh install takes from the start of the process until the garage answers a finger (its
// first frame drawn with MainMenu started), phase by phase, then the garage's frame rate on a
// chosen quality level. Prints one JSON line.
//
//   xvfb-run -a -s '-screen 0 1080x1920x24' lanefire_garage_window [--quality 0|1|2]
//       [--frames N] [--width W] [--height H]
//
// Run it under LP_NUM_THREADS=2 for a two-core phone's worth of llvmpipe.

#include <cstdio>
#include <memory>
#include <string>

#include "app/game_host.h"
#include "engine/window/window_system.h"
#include "fresh_install.h"
#include "game/menus/main_menu.h"
#include "platform/scene.h"

using lf::bench::Clock;
using lf::bench::Ms;

int main(int argc, char** argv) {
    const Clock::time_point t0 = Clock::now();
    const double beforeMain = lf::bench::MsSinceProcessStart();
    const int quality = lf::bench::IntArg(argc, argv, "--quality", 1);
    const int frames = lf::bench::IntArg(argc, argv, "--frames", 300);
    const int width = lf::bench::IntArg(argc, argv, "--width", 540);
    const int height = lf::bench::IntArg(argc, argv, "--height", 960);

    lf::bench::FreshInstall install("lanefire_garage_window");
    lf::SqlitePrefs& prefs = install.prefs;
    lf::AppServices& app = install.app;
    const lf::RuntimeServices services = install.Services(false);
    lf::app::HostOptions options;
    options.headless = false;
    options.width = width;
    options.height = height;
    const Clock::time_point tServices = Clock::now();

    auto host = std::make_unique<lf::app::GameHost>(services, options);
    lf::WindowOptions window;
    window.width = width;
    window.height = height;
    std::string error;
    if (!host->AddBackends(&window, &app, &error)) {
        std::fprintf(stderr, "lanefire_garage_window: %s\n", error.c_str());
        return 1;
    }
    const Clock::time_point tBackends = Clock::now();
    if (!host->RegisterGame(&error)) {
        std::fprintf(stderr, "lanefire_garage_window: %s\n", error.c_str());
        return 2;
    }
    const Clock::time_point tRegistered = Clock::now();
    lf::Runtime& rt = host->runtime();
    rt.StartScene("Garage");
    const Clock::time_point tBuilt = Clock::now();
    // The first frame runs the garage's Start (its texts, the first-run defaults, the music) and
    // draws it: from then on a finger on a button is answered.
    rt.Tick(1.0 / 60.0);
    const Clock::time_point tInteractive = Clock::now();
    const bool started = rt.FindObjectOfType<lf::MainMenu>() && prefs.GetInt("FirstRun", 0) == 3;

    // The frame rate on the chosen quality level, the garage turning.
    app.SetQualityLevel(quality, true);
    for (int i = 0; i < 30; ++i) rt.Tick(1.0 / 60.0);
    const Clock::time_point tFrames = Clock::now();
    for (int i = 0; i < frames; ++i) rt.Tick(1.0 / 60.0);
    const double frameMs = Ms(tFrames, Clock::now()) / frames;

    std::printf(
        "{\"before_main_ms\": %.0f, \"services_ms\": %.1f, \"window_audio_ui_ms\": %.1f, "
        "\"data_content_ms\": %.1f, \"garage_build_ms\": %.1f, \"first_frame_ms\": %.1f, "
        "\"interactive_ms\": %.1f, \"garage_started\": %s, \"quality\": %d, \"frame_ms\": %.2f, "
        "\"fps\": %.1f, \"size\": \"%dx%d\"}\n",
        beforeMain, Ms(t0, tServices), Ms(tServices, tBackends), Ms(tBackends, tRegistered),
        Ms(tRegistered, tBuilt), Ms(tBuilt, tInteractive), beforeMain + Ms(t0, tInteractive),
        started ? "true" : "false", quality, frameMs, 1000.0 / frameMs, width, height);
    return 0;
}

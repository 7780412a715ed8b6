// lanefire_garage_window: the garage in a real window, as the program opens it. Measures how long
// a fresh install takes from the start of the process until the garage answers a finger (its
// first frame drawn with MainMenu started), phase by phase, then the garage's frame rate on a
// chosen quality level. Prints one JSON line.
//
//   xvfb-run -a -s '-screen 0 1080x1920x24' lanefire_garage_window [--quality 0|1|2]
//       [--frames N] [--width W] [--height H]
//
// Run it under LP_NUM_THREADS=2 for a two-core phone's worth of llvmpipe.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_host.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/analytics.h"
#include "engine/services/app_services.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/window/window_system.h"
#include "game/menus/main_menu.h"
#include "platform/scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Milliseconds from the process's start (as the kernel counts it, in clock ticks) to now.
double MsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name (which may hold spaces) start after the last ')'.
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return (uptime - static_cast<double>(startTicks) / sysconf(_SC_CLK_TCK)) * 1000.0;
}

int Arg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point t0 = Clock::now();
    const double beforeMain = MsSinceProcessStart();
    const int quality = Arg(argc, argv, "--quality", 1);
    const int frames = Arg(argc, argv, "--frames", 300);
    const int width = Arg(argc, argv, "--width", 540);
    const int height = Arg(argc, argv, "--height", 960);

    // A fresh install: an empty data folder of its own.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lanefire_garage_window_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    lf::SpdLog log(dir / "lanefire.log");
    lf::XoshiroRandom random(1);
    lf::SqlitePrefs prefs(dir / "prefs.db", log);
    lf::AppServices app(log, lf::AppServices::UrlMode::Record);
    lf::FileAnalytics analytics(dir, [] { return 0.0; }, log);
    lf::RuntimeServices services;
    services.log = &log;
    services.random = &random;
    services.prefs = &prefs;
    services.analytics = &analytics;
    services.app = &app;
    services.resourceDir = LANEFIRE_SOURCE_DATA_DIR;
    services.headless = false;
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
    host.reset();
    std::filesystem::remove_all(dir);
    return 0;
}

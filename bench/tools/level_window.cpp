// lanefire_level_window: the program's start and the level scene in a real window. Measures, as
// the program starts (a fresh install): the time from the process's start to the first picture
// (the start-up scene's first frame on the screen, right after its swap), phase by phase; then the
// level scene: its load and its first frame; then its frame rate on each quality level asked for,
// with the bot playing, and the peak resident memory, and each quality's heap allocations in frames
// of play (not within a second of a restarted level; the level's first minute uploads new meshes,
// later frames should allocate nothing). With --headless the same steps run without window, GL or
// sound device (no frame rate), which gives the memory the game needs without the GL driver. Prints
// one JSON line.
//
//   xvfb-run -a -s '-screen 0 1080x1920x24' lanefire_level_window [--frames N] [--level L]
//       [--qualities 012] [--width W] [--height H] [--headless]
//
// Run it under LP_NUM_THREADS=2 for a two-core phone's worth of llvmpipe.

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "alloc_counter.h"
#include "app/game_host.h"
#include "engine/core/subsystem.h"
#include "engine/window/window_system.h"
#include "fresh_install.h"
#include "platform/stats.h"

namespace {

using lf::bench::Clock;
using lf::bench::Ms;

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

bool Flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == name) return true;
    return false;
}

// Added after the window, so its Render runs right after the window's has swapped the picture
// onto the screen.
struct PictureProbe final : lf::Subsystem {
    void Render() override {
        if (!shown) shown = Clock::now();
    }
    std::optional<Clock::time_point> shown;
};

bool RunOver(lf::Runtime& rt) {
    const lf::Stats::Value* outcome = rt.stats().Find("outcome");
    return outcome && std::get_if<std::string>(outcome) &&
           std::get<std::string>(*outcome) != "running";
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point t0 = Clock::now();
    const double beforeMain = lf::bench::MsSinceProcessStart();
    const int frames = lf::bench::IntArg(argc, argv, "--frames", 300);
    const int level = lf::bench::IntArg(argc, argv, "--level", 1);
    const std::string qualities = lf::bench::Arg(argc, argv, "--qualities", "012");
    const int width = lf::bench::IntArg(argc, argv, "--width", 540);
    const int height = lf::bench::IntArg(argc, argv, "--height", 960);
    const bool headless = Flag(argc, argv, "--headless");

    lf::bench::FreshInstall install("lanefire_level_window");
    lf::SqlitePrefs& prefs = install.prefs;
    lf::AppServices& app = install.app;
    const lf::RuntimeServices services = install.Services(headless);
    lf::app::HostOptions options;
    options.headless = headless;
    options.autoplay = true;
    options.width = width;
    options.height = height;
    const Clock::time_point tServices = Clock::now();

    auto host = std::make_unique<lf::app::GameHost>(services, options);
    lf::WindowOptions window;
    window.width = width;
    window.height = height;
    std::string error;
    if (!host->AddBackends(&window, &app, &error)) {
        std::fprintf(stderr, "lanefire_level_window: %s\n", error.c_str());
        return 1;
    }
    const Clock::time_point tBackends = Clock::now();
    if (!host->RegisterGame(&error)) {
        std::fprintf(stderr, "lanefire_level_window: %s\n", error.c_str());
        return 2;
    }
    const Clock::time_point tRegistered = Clock::now();
    lf::Runtime& rt = host->runtime();
    PictureProbe& probe = rt.AddSubsystem(std::make_unique<PictureProbe>());
    rt.StartScene(0);
    const Clock::time_point tBuilt = Clock::now();
    rt.Tick(1.0 / 60.0);  // the start-up scene's first picture (and, after it, the sound device)
    const Clock::time_point tFirstFrame = Clock::now();
    const Clock::time_point tPicture = probe.shown.value_or(tFirstFrame);
    for (int i = 0; i < 10; ++i) rt.Tick(1.0 / 60.0);

    prefs.SetInt("CurrentLevel", level - 1);
    const Clock::time_point tLoad = Clock::now();
    rt.StartScene("Level");
    const Clock::time_point tLoaded = Clock::now();
    rt.Tick(1.0 / 60.0);
    const Clock::time_point tLevelFrame = Clock::now();
    double secondFrame = 0;
    {
        const Clock::time_point a = Clock::now();
        rt.Tick(1.0 / 60.0);
        secondFrame = Ms(a, Clock::now());
    }

    std::string perQuality;
    for (char q : qualities) {
        const int quality = q - '0';
        if (quality < 0 || quality > 2) continue;
        app.SetQualityLevel(quality, true);
        for (int i = 0; i < 60; ++i) rt.Tick(1.0 / 60.0);
        const Clock::time_point a = Clock::now();
        const double cpu = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double all = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        std::uint64_t allocs = 0;
        int restarted = -1000;
        for (int i = 0; i < frames; ++i) {
            const std::uint64_t before = lf::bench::AllocationCount();
            rt.Tick(1.0 / 60.0);
            if (i - restarted > 60) allocs += lf::bench::AllocationCount() - before;
            if (i % 60 == 59 && RunOver(rt)) {
                rt.StartScene("Level");
                restarted = i;
            }
        }
        const double wall = Ms(a, Clock::now()) / frames;
        const double thread = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu) / frames;
        const double process = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - all) / frames;
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "%s\"%d\": {\"fps\": %.1f, \"frame_ms\": %.2f, \"main_cpu_ms\": %.2f, "
                      "\"process_cpu_ms\": %.2f, \"allocs\": %llu}",
                      perQuality.empty() ? "" : ", ", quality, 1000.0 / wall, wall, thread, process,
                      static_cast<unsigned long long>(allocs));
        perQuality += buf;
    }

    std::printf(
        "{\"headless\": %s, \"before_main_ms\": %.0f, \"services_ms\": %.1f, \"backends_ms\": "
        "%.1f, "
        "\"data_content_ms\": %.1f, \"startup_build_ms\": %.1f, \"startup_to_picture_ms\": %.1f, "
        "\"startup_first_frame_ms\": %.1f, "
        "\"first_picture_ms\": %.1f, \"level_load_ms\": %.1f, \"level_first_frame_ms\": %.1f, "
        "\"level_second_frame_ms\": %.1f, \"quality\": {%s}, \"peak_rss_mb\": %.1f}\n",
        headless ? "true" : "false", beforeMain, Ms(t0, tServices), Ms(tServices, tBackends),
        Ms(tBackends, tRegistered), Ms(tRegistered, tBuilt), Ms(tBuilt, tPicture),
        Ms(tBuilt, tFirstFrame), beforeMain + Ms(t0, tPicture), Ms(tLoad, tLoaded),
        Ms(tLoaded, tLevelFrame), secondFrame, perQuality.c_str(), PeakRssMiB());
    std::fflush(stdout);
    return 0;
}

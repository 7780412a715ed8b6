// A game played in a real window as a player plays it (the mouse through the privacy question
// and the garage, keys, a finger on the aim stick, the window resized, its focus lost and back,
// frames of uneven length)
// is recorded as the program records it, and the program itself replays the recording headless
// to the same end: the same summary and bodies. Needs a display: scripts/screenshot-test.sh
// runs it under xvfb-run with LANEFIRE_SCREENSHOT_DIR set.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_host.h"
#include "app/options.h"
#include "app/recording.h"
#include "engine/replay/tape.h"
#include "engine/window/window_system.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/memory_services.h"
#include "support/sdl_events.h"
#include "support/ui_finger.h"

namespace lf {
namespace {

SDL_Event Mouse(Uint32 type, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(at.x);
        e.motion.y = static_cast<Sint32>(at.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
    }
    return e;
}

TEST(ReplayScreenshot, AWindowedGameReplaysHeadlessToTheSameEnd) {
    const char* dir = std::getenv("LANEFIRE_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "LANEFIRE_SCREENSHOT_DIR not set (needs a display)";
    const std::string file = std::string(dir) + "/windowed_game.lfrec";
    std::string liveEnd;
    {
        MemoryServices<> services(5, LogLevel::Warning);
        RuntimeServices s = services.Services();
        s.headless = false;
        app::HostOptions o;
        o.headless = false;
        o.audioDevice = false;
        app::GameHost host(s, o);
        WindowOptions w;
        std::string error;
        ASSERT_TRUE(host.AddBackends(&w, &services.app, &error)) << error;
        ASSERT_TRUE(host.RegisterGame(&error)) << error;
        Runtime& rt = host.runtime();
        TapeWriter tape;
        ASSERT_TRUE(tape.AddFile(file, &error)) << error;
        app::Options options;
        options.seed = 5;
        app::BeginRecording(rt, tape, options, services.prefs);
        ASSERT_TRUE(rt.StartScene(0));

        const double deltas[] = {1.0 / 60, 0.021, 0.012, 0.034, 1.0 / 60, 0.018};
        int frame = 0;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i, ++frame) rt.Tick(deltas[frame % std::size(deltas)]);
        };
        // The mouse on a control, in window points (the drawable may be larger).
        auto click = [&](std::string_view name) {
            GameObject* control = test::FindShown(rt, name);
            ASSERT_NE(control, nullptr) << name;
            // A control takes a tap once it has been on screen a moment.
            test::WaitUntilPressable(rt, *control, [&] { frames(1); });
            rt.ui().UpdateLayout();
            const Vector2 at = control->GetComponent<RectTransform>()->pixelRect().center() *
                               (float(w.width) / float(host.window()->drawableWidth()));
            Push(Mouse(SDL_MOUSEBUTTONDOWN, at));
            frames(2);
            Push(Mouse(SDL_MOUSEBUTTONUP, at));
            frames(2);
        };
        frames(30);
        click("Refuse");
        for (int i = 0; i < 400 && rt.scenes().activeSceneName() != "Garage"; ++i) frames(1);
        ASSERT_EQ(rt.scenes().activeSceneName(), "Garage");
        frames(20);
        click("Play");
        frames(60);
        ASSERT_EQ(rt.scenes().activeSceneName(), "Level");
        Push(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
        frames(40);
        Push(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
        Push(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.9f));
        for (int i = 0; i < 30; ++i) {
            Push(Finger(SDL_FINGERMOTION, 42, 0.5f + 0.01f * i, 0.9f));
            frames(1);
        }
        Push(Finger(SDL_FINGERUP, 42, 0.8f, 0.9f));
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 600, 1000);
        frames(60);
        // The focus lost pauses the run; back in the window, Escape resumes it.
        Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        frames(30);
        Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        frames(10);
        Push(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
        frames(2);
        Push(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
        frames(10);
        Push(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
        frames(200);
        Push(Key(SDL_KEYUP, SDL_SCANCODE_D));
        frames(300);
        liveEnd = app::EndJson(rt);
        tape.Finish(liveEnd);
    }
    std::string command = std::string(LANEFIRE_BINARY) + " --headless --replay " + file + " >" +
                          file + ".out 2>" + file + ".err";
    const int status = std::system(command.c_str());
    std::string err;
    if (std::FILE* f = std::fopen((file + ".err").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) err.append(buf, n);
        std::fclose(f);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_NE(err.find("the run ended as recorded"), std::string::npos)
        << err << "\nlive end: " << liveEnd;
}

}  // namespace
}  // namespace lf

// The run in a real window on a 9:16 phone: a fight (the aim line on a car, a smoking car, a
// wreck with its coin), the pause panel, and the win, loss and record panels, saved as PNGs
// with a few pixels checked. Needs a display: scripts/screenshot-test.sh runs it under
// xvfb-run with LANEFIRE_SCREENSHOT_DIR set.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_host.h"
#include "engine/window/window_system.h"
#include "game/combat/fire_line.h"
#include "game/combat/money.h"
#include "game/combat/traffic_health.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/world/level_manager.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/memory_services.h"
#include "support/picture_pixel.h"
#include "support/ui_finger.h"
#include "support/window_level.h"

namespace lf {
namespace {

class RunScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("LANEFIRE_SCREENSHOT_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "LANEFIRE_SCREENSHOT_DIR not set (needs a display)";
        dir_ = dir;
    }
    void TearDown() override { host_.reset(); }

    void Start(int level, bool bot, std::uint64_t seed = 3) {
        services_ = std::make_unique<MemoryServices<>>(seed, LogLevel::Warning);
        services_->prefs.SetInt("Quality", 2);
        services_->prefs.SetInt("Tutorial", 1);  // the help has been seen
        services_->prefs.SetInt("CurrentLevel", level);
        std::string error;
        ASSERT_TRUE(
            StartWindowedLevel(*services_, {.autoplay = bot, .drawsItself = true}, host_, error))
            << error;
    }

    Runtime& rt() { return host_->runtime(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt().Tick(1.0 / 60.0);
    }
    // Real time passing in large steps: the end of a run waits seconds of it, and each rendered
    // frame costs much in software.
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) rt().Tick(0.1);
    }
    ScoreManager& Score() { return *rt().FindObjectOfType<ScoreManager>(); }

    // Saves the picture and returns the pixel at the centre of the named object's rectangle,
    // shifted by a share of its size.
    Color32 Shot(const std::string& name, std::string_view control, Vector2 shift = {}) {
        const std::string path = dir_ + "/run_" + name + ".png";
        std::string error;
        EXPECT_TRUE(host_->window()->SaveScreenshot(path, &error)) << error;
        GameObject* target = test::FindPath(rt(), control);
        EXPECT_NE(target, nullptr) << control;
        if (!target) return {};
        const Rect r = target->GetComponent<RectTransform>()->pixelRect();
        return test::PixelOf(path,
                             {r.center().x + r.width * shift.x, r.center().y + r.height * shift.y});
    }
    void Tap(std::string_view name) {
        GameObject* target = test::FindPath(rt(), name);
        ASSERT_NE(target, nullptr) << name;
        test::TapCentre(rt(), *target, 1, [this] { Frames(1); });
    }

    // In view ahead of the car: a coin waiting in a wreck, a smoking car and the aim line on one.
    bool FightInView() {
        Transform* car = LevelManager::Instance(rt())->player.get();
        if (!car) return false;
        const float z = car->position().z;
        bool coin = false, smoke = false;
        for (GameObject* o : rt().objects()) {
            if (!o->activeInHierarchy()) continue;
            const float ahead = o->transform().position().z - z;
            if (ahead < 8 || ahead > 60) continue;
            if (auto* m = o->GetComponent<Money>(); m && m->enabled()) coin = true;
            if (auto* h = o->GetComponent<TrafficHealth>();
                h && h->dpModule && h->dpModule->enabled)
                smoke = true;
        }
        auto* line = rt().FindObjectOfType<FireLine>();
        if (!coin || !smoke || !line || !line->line || !line->target) return false;
        const Vector3 from = line->line->position();
        const Vector3 d = line->target->position() - from;
        RaycastHit hit;
        return rt().physics().Raycast(from, d.normalized(), hit, d.magnitude(),
                                      FireLine::kAimMask) &&
               hit.collider->CompareTag("Car");
    }

    std::string dir_;
    std::unique_ptr<MemoryServices<>> services_;
    std::unique_ptr<app::GameHost> host_;
};

bool LooksGreen(Color32 c) {
    return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40;
}

// A bossless level: the bot's fight, the pause panel over it, then the rest of the wave's kills
// counted at once so that the win comes without minutes of software rendering.
TEST_F(RunScreenshot, AFightThePausePanelAndTheWinPanel) {
    Start(2, true);
    for (int frame = 0; frame < 60 * 30 && !FightInView(); ++frame) Frames(1);
    ASSERT_TRUE(FightInView()) << "no fight in view within 30 s";
    Shot("fight", "Health Bar");
    Tap("Pause");
    EXPECT_EQ(rt().time().timeScale(), 0);
    Frames(30);  // the panel pops in on real time
    EXPECT_TRUE(LooksGreen(Shot("pause", "Pause Panel/Card/Buttons/Resume", {-0.4f, 0})));
    Tap("Pause Panel/Card/Buttons/Resume");
    EXPECT_EQ(rt().time().timeScale(), 2);
    LevelManager* level = LevelManager::Instance(rt());
    while (!level->stop) level->CheckScore(true);
    Wait(3.5f);
    ASSERT_TRUE(Score().winPanel->activeSelf());
    Frames(30);
    EXPECT_TRUE(LooksGreen(Shot("win", "Win Panel/Card/Retry", {-0.4f, 0})));
}

TEST_F(RunScreenshot, TheLossPanel) {
    Start(0, true, 5);
    Frames(60);
    LevelManager::Instance(rt())->player->gameObject().GetComponent<FrontCrash>()->Hit(
        1 << 20, FrontCrash::DeathFrom::Bandit);
    Wait(3.5f);
    ASSERT_TRUE(Score().losePanel->activeSelf());
    Frames(30);
    const Color32 retry = Shot("loss", "Lose Panel/Card/Retry", {-0.4f, 0});
    EXPECT_GT(retry.r, 200) << "the retry button's orange";
}

TEST_F(RunScreenshot, TheRecordPanelEndsAFreeRide) {
    Start(18, true);
    Frames(60 * 3);  // a stretch of FREE RIDE, then the car is wrecked
    if (Transform* car = LevelManager::Instance(rt())->player.get())
        car->gameObject().GetComponent<FrontCrash>()->Hit(1 << 20, FrontCrash::DeathFrom::Bandit);
    Wait(3.5f);
    ASSERT_TRUE(Score().bestPanel->activeSelf());
    ASSERT_TRUE(Score().losePanel->activeSelf());
    Frames(30);
    Shot("record", "Best Panel");
    EXPECT_GT(services_->prefs.GetFloat("BestKM"), 0);
}

// The window loses the focus in the middle of a run: the player comes back to the pause panel.
// F11 then fills the screen with it, and the choice is stored.
TEST_F(RunScreenshot, LosingTheFocusPausesTheRunAndF11FillsTheScreen) {
    Start(0, false);
    Frames(90);
    ASSERT_GT(rt().time().timeScale(), 0);
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    Frames(1);
    EXPECT_EQ(rt().time().timeScale(), 0);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    Frames(5);
    EXPECT_EQ(rt().time().timeScale(), 0);
    ASSERT_NE(test::FindShown(rt(), "Pause Panel"), nullptr);
    const Color32 resume =
        Shot("pause_after_focus", "Pause Panel/Card/Buttons/Resume", {-0.42f, 0});
    EXPECT_GT(resume.g, resume.r + 60);  // the green RESUME button

    // Without a window manager (Xvfb here) the X window keeps its size, so no picture of it.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    push(key);
    key.type = SDL_KEYUP;
    push(key);
    Frames(3);
    EXPECT_TRUE(rt().screen().fullScreen());
    EXPECT_EQ(services_->prefs.GetInt("FullScreen"), 1);
    EXPECT_GT(host_->window()->drawableWidth(), 540);
    rt().screen().SetFullScreen(false);
    EXPECT_EQ(services_->prefs.GetInt("FullScreen"), 0);
}

}  // namespace
}  // namespace lf

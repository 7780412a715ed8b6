// What a player feels of a run, in a real window on a 9:16 phone: the first frame of a first run
// with its steering prompt, the red edge of a hit taken (in the frame of the hit), a bandit's
// blast, the boss's arrival, the loss panel saying what wrecked the car, and the two-thumb
// controls in use. Each is saved as a PNG and checked where it shows. Needs a display:
// scripts/screenshot-test.sh runs it under xvfb-run with LANEFIRE_SCREENSHOT_DIR set.
//
// Frames run without drawing (the runtime is headless, the window draws when asked), so a
// stretch of play to a moment costs little in software; the second before each picture is
// drawn, for the smoke and sparks to be under way.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/game_host.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_system.h"
#include "game/combat/traffic_health.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/vehicle/racer_controller.h"
#include "game/world/level_manager.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/memory_services.h"
#include "support/ui_finger.h"
#include "support/window_level.h"

namespace lf {
namespace {

// The pixels of a saved picture, to count those of a colour in a part of it.
struct Picture {
    int w = 0, h = 0;
    unsigned char* data = nullptr;
    explicit Picture(const std::string& path) {
        int channels = 0;
        data = stbi_load(path.c_str(), &w, &h, &channels, 4);
        EXPECT_NE(data, nullptr) << path;
    }
    ~Picture() { stbi_image_free(data); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // The share of the pixels in r (pixels, top-left origin) that pass `test`.
    double Share(Rect r, const std::function<bool(Color32)>& test) const {
        if (!data) return 0;
        int hits = 0, all = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.yMax())); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.xMax())); ++x) {
                const unsigned char* p =
                    data + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
                hits += test(Color32(p[0], p[1], p[2], p[3])) ? 1 : 0;
                ++all;
            }
        return all ? double(hits) / all : 0;
    }
};

bool Reddish(Color32 c) {
    return c.r > 110 && c.r > c.g + 60 && c.r > c.b + 60;
}
bool HelpYellow(Color32 c) {
    return c.r > 200 && c.g > 170 && c.b < 140;
}
bool Fiery(Color32 c) {
    return c.r > 220 && c.g > 110 && c.b < 150;
}

class FeelScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("LANEFIRE_SCREENSHOT_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "LANEFIRE_SCREENSHOT_DIR not set (needs a display)";
        dir_ = dir;
    }
    void TearDown() override { host_.reset(); }

    // A fresh store unless `seen`: then the first-run help has been seen and done.
    void Start(int level, bool bot, bool seen, int scheme = -1, std::uint64_t seed = 3) {
        services_ = std::make_unique<MemoryServices<>>(seed, LogLevel::Warning);
        services_->prefs.SetInt("Quality", 2);
        // Sound and particle effects on, as a new player has them.
        services_->prefs.SetInt("Effect", 3);
        services_->prefs.SetInt("CurrentLevel", level);
        if (seen) {
            services_->prefs.SetInt("Tutorial", 1);
            services_->prefs.SetInt("SteerHelp", 1);
        }
        if (scheme >= 0) services_->prefs.SetInt("ControlScheme", scheme);
        std::string error;
        ASSERT_TRUE(StartWindowedLevel(*services_, {.autoplay = bot}, host_, error)) << error;
    }

    Runtime& rt() { return host_->runtime(); }
    // Frames of 1/60 s; the last `drawn` of them are drawn, the interface over the world.
    void Frames(int n, int drawn = 0) {
        for (int i = 0; i < n; ++i) {
            rt().Tick(1.0 / 60.0);
            if (n - i <= drawn) Draw();
        }
    }
    void Draw() {
        rt().GetSubsystem<UiSystem>()->BuildDrawList();
        host_->window()->Render();
    }
    void Wait(float seconds) {  // real time in large steps: the end of a run waits on it
        for (float t = 0; t < seconds; t += 0.1f) rt().Tick(0.1);
    }
    bool FramesUntil(int limit, const std::function<bool()>& done) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    std::string Shot(const std::string& name) {
        const std::string path = dir_ + "/feel_" + name + ".png";
        rt().GetSubsystem<UiSystem>()->BuildDrawList();
        std::string error;
        EXPECT_TRUE(host_->window()->SaveScreenshot(path, &error)) << error;
        return path;
    }
    Rect PixelRect(std::string_view path) {
        rt().ui().UpdateLayout();
        GameObject* go = test::FindPath(rt(), path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<RectTransform>()->pixelRect() : Rect{};
    }
    FrontCrash* Car() {
        Transform* car = LevelManager::Instance(rt())->player.get();
        return car ? car->gameObject().GetComponent<FrontCrash>() : nullptr;
    }
    // Where a point of the world is drawn, in pixels.
    Vector2 OnScreen(Vector3 world) {
        const Camera* cam = rt().FindObjectOfType<Camera>();
        const Vector3 p = cam->WorldToScreenPoint(world, rt().ui().screenSize());
        return {p.x, p.y};
    }
    void Finger(int id, PointerInput::Phase phase, Vector2 at) {
        rt().input().PushPointer({id, phase, at});
        Frames(1);
    }

    std::string dir_;
    std::unique_ptr<MemoryServices<>> services_;
    std::unique_ptr<app::GameHost> host_;
};

TEST_F(FeelScreenshot, TheFirstFrameOfAFirstRunShowsHowToSteer) {
    Start(0, false, false);
    Frames(1, 1);
    const std::string path = Shot("first_frame");
    // The default scheme's prompt: its words in the help's yellow over the left half.
    const Picture picture(path);
    EXPECT_GT(picture.Share(PixelRect("Thumb Controls/Steer Prompt/Words"), HelpYellow), 0.05);
}

TEST_F(FeelScreenshot, AHitTakenDrawsTheRedEdgeInItsOwnFrame) {
    Start(0, false, true);
    Frames(60, 1);
    const Rect leftEdge{0, 380, 6, 200};  // beside the road, clear of the controls and bars
    EXPECT_LT(Picture(Shot("before_hit")).Share(leftEdge, Reddish), 0.5);  // the kerb is red too
    ASSERT_NE(Car(), nullptr);
    Car()->Hit(20, FrontCrash::DeathFrom::Bandit);
    Frames(1, 1);  // the frame of the hit
    const Picture hit(Shot("hit_edge"));
    EXPECT_GT(hit.Share(leftEdge, Reddish), 0.9);
    EXPECT_GT(hit.Share({534, 380, 6, 200}, Reddish), 0.9);  // the right edge too
}

TEST_F(FeelScreenshot, ABanditsKillIsABlastWorthSeeing) {
    Start(0, true, true);
    TrafficHealth* target = nullptr;
    // A bandit near ahead that is still on the road after the fight drawn up to the kill; the
    // gunner or a crash may finish one first, and then the next one will do.
    for (int tries = 0; tries < 5 && !(target && target->gameObject().activeInHierarchy());
         ++tries) {
        target = nullptr;
        ASSERT_TRUE(FramesUntil(60 * 90, [&] {
            Transform* car = LevelManager::Instance(rt())->player.get();
            if (!car) return false;
            for (const auto& entry : LevelManager::Instance(rt())->carsInScene) {
                Transform* t = entry.carTrans.get();
                if (!t || !t->gameObject().activeInHierarchy()) continue;
                auto* h = t->gameObject().GetComponent<TrafficHealth>();
                const float ahead = t->position().z - car->position().z;
                if (h && h->bandit && ahead > 25 && ahead < 40) target = h;
            }
            return target != nullptr;
        })) << "no bandit near within 90 s";
        Frames(50, 50);  // the fight drawn up to the kill
    }
    ASSERT_TRUE(target->gameObject().activeInHierarchy());
    const Vector3 at = target->transform().position();
    target->ChangeHealth(-100000);
    Frames(5, 5);
    const Picture blast(Shot("bandit_blast"));
    const Vector2 centre = OnScreen(at + Vector3{0, 1.5f, 0});
    EXPECT_GT(blast.Share({centre.x - 40, centre.y - 40, 80, 80}, Fiery), 0.15);
}

TEST_F(FeelScreenshot, TheBossArrivesWithABannerAndReadsAsTheBoss) {
    Start(0, true, true);
    LevelManager* level = LevelManager::Instance(rt());
    Frames(60 * 5);
    while (!level->stop && !level->bossSpawn) level->CheckScore(true);
    ASSERT_TRUE(FramesUntil(60 * 20, [&] { return level->bossCreated; }));
    Frames(50, 40);
    ASSERT_TRUE(FramesUntil(60, [&] { return test::FindShown(rt(), "Boss Banner") != nullptr; }));
    Frames(1, 1);
    const Picture arrival(Shot("boss_arrival"));
    EXPECT_GT(arrival.Share(PixelRect("Boss Banner"), Reddish), 0.3);
    ASSERT_NE(test::FindShown(rt(), "Enemy Markers/Boss Marker"), nullptr);
    const Rect marker = PixelRect("Enemy Markers/Boss Marker");
    EXPECT_GT(arrival.Share(marker, [](Color32 c) { return c.r > 200 && c.g > 150 && c.b < 90; }),
              0.2)
        << "the boss's gold tag";
}

TEST_F(FeelScreenshot, TheLossPanelSaysWhatWreckedTheCar) {
    Start(0, false, true, -1, 5);
    Frames(60);
    ASSERT_NE(Car(), nullptr);
    Car()->Hit(1 << 20, FrontCrash::DeathFrom::Boss_Bomb);
    Wait(3.5f);
    ScoreManager* score = rt().FindObjectOfType<ScoreManager>();
    ASSERT_TRUE(score->losePanel->activeSelf());
    Frames(30, 2);
    const Picture loss(Shot("loss_cause"));
    EXPECT_EQ(score->deathCause->text, "BLOWN UP BY A BOMB");
    EXPECT_GT(loss.Share(PixelRect("Lose Panel/Card/Cause"),
                         [](Color32 c) { return c.r > 200 && c.g > 160 && c.b > 150; }),
              0.03)
        << "the cause's light lettering";
}

TEST_F(FeelScreenshot, TheTwoThumbsSteerAndAimAtOnce) {
    Start(0, false, true, 1);
    Frames(60);
    using P = PointerInput::Phase;
    Finger(1, P::Down, {130, 700});
    Finger(2, P::Down, {400, 700});
    for (int step = 1; step <= 5; ++step) {
        rt().input().PushPointer({1, P::Move, {130 + 10.0f * step, 700}});
        rt().input().PushPointer({2, P::Move, {400 + 12.0f * step, 700}});
        Frames(1);
    }
    Frames(20, 20);
    Shot("two_thumbs");
    const auto* racer = rt().FindObjectOfType<RacerController>();
    ASSERT_NE(racer, nullptr);
    EXPECT_GT(racer->steerInput, 0.5f);
    const float aim = rt().input().VirtualAxis("Horizontal");
    EXPECT_GT(aim, 0.3f);
    Finger(2, P::Up, {460, 700});
    Finger(1, P::Up, {180, 700});
    EXPECT_FLOAT_EQ(rt().input().VirtualAxis("Horizontal"), aim)
        << "the aim stays where it was left";
}

}  // namespace
}  // namespace lf

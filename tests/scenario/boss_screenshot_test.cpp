// The fight of the first level in a real window, as the bot plays it: a bandit's aim line on the
// player's car, the boss fight with the boss bar, the boss holding a bomb, a dropped bomb on the
// road ahead, and the boss's wreck, each saved as a PNG. Needs a display: scripts/screenshot-
// test.sh runs it under xvfb-run with LANEFIRE_SCREENSHOT_DIR set.
//
// Drawing every frame of a whole level in software would take minutes, so the run is played
// twice from the same seed: once to find the frame of each moment, and again drawing only the
// second before each picture (the frames between are the same game either way; only the smoke
// and sparks need their second of drawing to be under way).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "engine/window/window_system.h"
#include "game/combat/bomb.h"
#include "game/combat/bomb_tick.h"
#include "game/combat/boss.h"
#include "game/combat/player_shooting.h"
#include "game/run/score_manager.h"
#include "game/world/spawn_point.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/memory_services.h"
#include "support/window_level.h"

namespace lf {
namespace {

constexpr int kMaxFrames = 60 * 60 * 4;
constexpr int kLeadIn = 60;  // frames drawn before each picture
constexpr std::uint64_t kSeeds = 12;

enum Moment { BanditLine, BossFight, HeldBomb, DroppedBomb, BossWreck, kMoments };
constexpr std::array<const char*, kMoments> kNames{"bandit_aim_line", "boss_fight", "held_bomb",
                                                   "dropped_bomb", "boss_wreck"};

// The level in a window whose runtime does not draw by itself: the test draws when it wants.
class Session {
  public:
    explicit Session(std::uint64_t seed) : services_(seed, LogLevel::Warning) {
        std::string error;
        ok_ = StartWindowedLevel(services_, {.width = 360, .height = 640}, host_, error);
        if (!ok_) ADD_FAILURE() << error;
    }
    bool ok() const { return ok_; }
    Runtime& rt() { return host_->runtime(); }
    WindowSystem& window() { return *host_->window(); }
    void Frame(bool draw) {
        rt().Tick(app::GameHost::kHeadlessFrame);
        if (draw) window().Render();
    }
    bool Finished() {
        auto* score = rt().FindObjectOfType<ScoreManager>();
        return score && score->fin && rt().time().timeScale() == 0;
    }

    // Whether the moment shows in this frame.
    bool Shows(Moment m) {
        Transform* car =
            SpawnPoint::Instance(rt()) ? SpawnPoint::Instance(rt())->player.get() : nullptr;
        Boss* boss = rt().FindObjectOfType<Boss>();
        switch (m) {
            case BanditLine:
                if (!car) return false;
                for (GameObject* o : rt().objects()) {
                    auto* gun =
                        o->activeInHierarchy() ? o->GetComponent<PlayerShooting>() : nullptr;
                    if (!gun || !gun->bandit || !gun->attack || !gun->banditLine) continue;
                    const Vector3 end = gun->banditLine->WorldPosition(1);
                    // Ending on the car, and near enough to the camera to be seen.
                    if (Vector3::Distance(end, car->position()) < 4 &&
                        gun->transform().position().z - car->position().z < 80)
                        return true;
                }
                return false;
            case BossFight:
                return car && boss && boss->state == Boss::StateBoss::Aim && boss->timer > 2.5f;
            case HeldBomb:
                return boss && boss->bombTick && boss->bombTick->activeSelf() && boss->timer > 1 &&
                       Lit(*boss->bombTick);
            case DroppedBomb:
                if (!car) return false;
                for (GameObject* o : rt().objects())
                    if (o->activeInHierarchy() && o->GetComponent<Bomb>()) {
                        const float ahead = o->transform().position().z - car->position().z;
                        if (ahead > 7 && ahead < 22 && Lit(*o)) return true;
                    }
                return false;
            case BossWreck:
                for (GameObject* o : rt().objects())
                    if (o->name().rfind("Wreck_Boss", 0) == 0) return true;
                return false;
            default:
                return false;
        }
    }

  private:
    // The bomb's red near its brightest.
    static bool Lit(const GameObject& bomb) {
        auto* tick = bomb.GetComponentInChildren<BombTick>();
        return tick && tick->c > 0.6f;
    }

    MemoryServices<> services_;
    std::unique_ptr<app::GameHost> host_;
    bool ok_ = false;
};

TEST(BossFightScreenshot, BanditLineBossBombsAndWreck) {
    const char* dir = std::getenv("LANEFIRE_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "LANEFIRE_SCREENSHOT_DIR not set (needs a display)";
    // The bot mostly keeps out of a bandit's line and the blink must be near its brightest: each
    // moment is taken from the first seed whose run shows it.
    std::array<int, kMoments> at{};
    std::array<std::uint64_t, kMoments> seedOf{};
    at.fill(-1);
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        if (std::all_of(at.begin(), at.end(), [](int f) { return f >= 0; })) break;
        Session find(seed);
        ASSERT_TRUE(find.ok());
        for (int frame = 0; frame < kMaxFrames && !find.Finished(); ++frame) {
            find.Frame(false);
            for (int m = 0; m < kMoments; ++m)
                if (at[m] < 0 && find.Shows(Moment(m))) {
                    // The wreck's picture waits a little for the pieces to fly.
                    at[m] = frame + (m == BossWreck ? 20 : 0);
                    seedOf[m] = seed;
                }
        }
    }
    for (int m = 0; m < kMoments; ++m) ASSERT_GE(at[m], 0) << kNames[m] << " never came";
    std::vector<std::uint64_t> seeds(seedOf.begin(), seedOf.end());
    std::sort(seeds.begin(), seeds.end());
    seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
    for (std::uint64_t seed : seeds) {
        Session shoot(seed);
        ASSERT_TRUE(shoot.ok());
        int last = 0;
        for (int m = 0; m < kMoments; ++m)
            if (seedOf[m] == seed) last = std::max(last, at[m]);
        for (int frame = 0; frame <= last; ++frame) {
            bool draw = false;
            for (int m = 0; m < kMoments; ++m)
                draw |= seedOf[m] == seed && frame <= at[m] && frame > at[m] - kLeadIn;
            shoot.Frame(draw);
            for (int m = 0; m < kMoments; ++m) {
                if (seedOf[m] != seed || frame != at[m]) continue;
                EXPECT_TRUE(m == BossWreck || shoot.Shows(Moment(m))) << kNames[m] << " parted";
                const std::string path = std::string(dir) + "/fight_" + kNames[m] + ".png";
                std::string error;
                EXPECT_TRUE(shoot.window().SaveScreenshot(path, &error)) << error;
            }
        }
    }
}

}  // namespace
}  // namespace lf

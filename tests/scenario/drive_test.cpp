// Whole runs, headless: the autoplay bot drives the level of each map for five kilometres, over
// as many runs as it takes (a lost run is retried from its panel, as a player would). The road
// must never run out ahead of the car, no pool may keep growing, and every run that ends does so
// once. A car wedged behind a standing van is freed or wrecked by the crash rules alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "bot_run.h"
#include "game/core/bandit_params.h"
#include "game/menus/pause_menu.h"
#include "game/run/score_manager.h"
#include "game/world/level_manager.h"
#include "game/world/object_pooler.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/time.h"

namespace lf {
namespace {

// Whether there is road surface under a point (anything solid straight below it).
bool RoadUnder(Runtime& rt, float x, float z) {
    RaycastHit hit;
    return rt.physics().Raycast({x, 20, z}, Vector3::down(), hit, 40.0f);
}

class DriveFiveKilometres : public ::testing::TestWithParam<BanditParams::Maps> {};

TEST_P(DriveFiveKilometres, RoadNeverEndsPoolsStayBoundedAndRunsEndOnce) {
    test::HeadlessGame<> run(7, test::BotRun());
    const BanditParams& params = BanditParams::Instante(run.rt());
    int level = test::FirstLevelOn(params, GetParam());
    ASSERT_GE(level, 0) << "no level on map " << BanditParams::MapName(GetParam());
    run.prefs.SetInt("CurrentLevel", level);
    ASSERT_TRUE(run.rt().StartScene("Level"));

    constexpr int kMaxFrames = 60 * 60 * 6;  // six minutes of real time for 5 km, retries too
    float driven = 0;                        // over every run
    float runStart = 0;                      // where this run's car started
    float runBest = 0;                       // how far this run's car got
    int runs = 1;
    int frame = 0;
    for (; frame < kMaxFrames && driven + runBest < 5000.0f; ++frame) {
        run.Frames();
        ScoreManager* score = run.rt().FindObjectOfType<ScoreManager>();
        ASSERT_NE(score, nullptr);
        LevelManager* manager = LevelManager::Instance(run.rt());
        ASSERT_NE(manager, nullptr);
        if (score->fin) {
            // The panel is up once the game has frozen: retry from it.
            if (run.rt().time().timeScale() > 0) continue;
            ASSERT_TRUE(score->losePanel->activeSelf() || score->winPanel->activeSelf());
            const auto* death = std::get_if<std::string>(run.rt().stats().Find("death"));
            if (score->losePanel->activeSelf()) {
                EXPECT_TRUE(death && !death->empty());
            }
            driven += runBest;
            runBest = 0;
            ++runs;
            run.rt().FindObjectOfType<PauseMenu>()->Retry();
            run.Frames(2);
            continue;
        }
        Transform* car = manager->player.get();
        if (!car) continue;  // wrecked: the end of the run follows
        Vector3 p = car->position();
        if (runBest == 0 && p.z < runStart + 1) runStart = p.z;
        runBest = std::max(runBest, p.z - runStart);
        if (frame % 30 == 0) {
            // Road under the car, out to the fog ahead, and a little behind the camera.
            for (float ahead : {0.0f, 60.0f, 120.0f, 180.0f, -20.0f})
                ASSERT_TRUE(RoadUnder(run.rt(), 0.0f, p.z + ahead))
                    << "no road " << ahead << " m from the car at z " << p.z;
            ASSERT_GT(p.y, -2.0f) << "the car fell off the road";
        }
    }
    driven += runBest;
    EXPECT_GE(driven, 5000.0f) << "only " << driven << " m in " << runs << " runs";
    EXPECT_LE(runs, 8) << "the bot keeps losing";
    // One death event per lost run, and only on the first level.
    int deaths = 0;
    for (const std::string& e : run.analytics.events) deaths += e.rfind("Death_", 0) == 0;
    EXPECT_LE(deaths, level == 0 ? runs : 0);

    for (const auto& [key, value] : run.rt().stats().values()) {
        if (key.rfind("pool_max.", 0) != 0) continue;
        EXPECT_LE(std::get<double>(value), 60.0) << key << " kept growing";
    }
    EXPECT_THAT(run.ErrorLines(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Maps, DriveFiveKilometres,
                         ::testing::Values(BanditParams::Maps::City, BanditParams::Maps::Desert,
                                           BanditParams::Maps::Jungle),
                         [](const auto& info) {
                             return std::string(BanditParams::MapName(info.param));
                         });

// A new player steers into the left lane behind a van that has broken down and holds on, aiming
// away to the right. The car rams the van (10 health for a ram along its length, 30 for the van)
// and pushes it; the aim line from the gun on the wedged car clips the van and the gunner finishes
// it, so the car drives on through its wreck. No standstill death: the van gives way first.
TEST(WedgedBehindAVan, TheRamAndTheGunFreeTheCar) {
    test::HeadlessGame<> run(11, test::HeadlessOptions{});
    ASSERT_TRUE(run.rt().StartScene("Level"));
    run.Frames(2);
    LevelManager* manager = LevelManager::Instance(run.rt());
    Transform* car = manager->player.get();
    ASSERT_NE(car, nullptr);
    GameObject* van = ObjectPooler::Instance(run.rt())->SpawnFromPool(
        "Van", {-2, 0.15f, car->position().z + 45}, Quaternion::identity());
    ASSERT_NE(van, nullptr);
    const float vanZ = van->transform().position().z;
    Input& keys = run.rt().input();
    keys.SetVirtualAxis("Horizontal", 1);
    for (int i = 0; i < 120 && car->position().x > -1.4f; ++i) {
        keys.SetKey(Key::Left, true);
        run.Frames();
    }
    keys.SetKey(Key::Left, false);
    int frames = 0;
    for (; frames < 60 * 12 && van->activeSelf(); ++frames) run.Frames();
    ASSERT_FALSE(van->activeSelf()) << "the car is still wedged behind the van";
    ASSERT_TRUE(manager->player);
    EXPECT_EQ(run.rt().stats().Number("health"), 90);
    EXPECT_LT(manager->player->position().z, vanZ);  // it was stopped behind the van
    run.Frames(180);
    ASSERT_TRUE(manager->player) << "wrecked after all";
    EXPECT_GT(manager->player->position().z, vanZ + 50);
    EXPECT_EQ(*std::get_if<std::string>(run.rt().stats().Find("death")), "");
}

}  // namespace
}  // namespace lf

// Whole runs, headless: the autoplay bot drives the level of each map for five kilometres. The
// road must never run out ahead of the car and no pool may keep growing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/core/bandit_params.h"
#include "game/world/level_manager.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "support/headless_game.h"

namespace lf {
namespace {

// The bot plays; the log keeps Info and above.
test::HeadlessOptions BotRun() {
    test::HeadlessOptions o;
    o.autoplay = true;
    o.logLevel = LogLevel::Info;
    return o;
}

int FirstLevelOn(const BanditParams& params, BanditParams::Maps map) {
    for (int i = 0; i < params.levelCount(); ++i)
        if (params.Level(i).map == map) return i;
    return -1;
}

// Traffic can pile up against a broken-down van until nothing moves; in a real run the car's
// standstill ends it. This test is about the road and the pools over five kilometres, so a car
// stuck for three seconds is towed sideways into the lane with the most free road.
bool TowIfStuck(Runtime& rt, Transform& car, float& lastZ, int& stillFrames) {
    if (car.position().z - lastZ > 0.1f) {
        lastZ = car.position().z;
        stillFrames = 0;
        return false;
    }
    if (++stillFrames < 180) return false;
    stillFrames = 0;
    LevelManager* manager = LevelManager::Instance(rt);
    Vector3 p = car.position();
    float bestFree = -1, bestX = p.x;
    for (const Vector3& lane : manager->carSpawnPos) {
        RaycastHit hit;
        float free = rt.physics().Raycast({lane.x, p.y + 0.7f, p.z - 8}, Vector3::forward(), hit,
                                          60.0f, 1u << 9)
                         ? hit.distance
                         : 60.0f;
        if (free > bestFree) {
            bestFree = free;
            bestX = lane.x;
        }
    }
    car.SetPositionAndRotation({bestX, p.y + 0.3f, p.z}, Quaternion::identity());
    return true;
}

// Whether there is road surface under a point (anything solid straight below it).
bool RoadUnder(Runtime& rt, float x, float z) {
    RaycastHit hit;
    return rt.physics().Raycast({x, 20, z}, Vector3::down(), hit, 40.0f);
}

class DriveFiveKilometres : public ::testing::TestWithParam<BanditParams::Maps> {};

TEST_P(DriveFiveKilometres, RoadNeverEndsAndPoolsStayBounded) {
    test::HeadlessGame<> run(7, BotRun());
    const BanditParams* params = BanditParams::Instante(run.rt());
    ASSERT_NE(params, nullptr);
    int level = FirstLevelOn(*params, GetParam());
    ASSERT_GE(level, 0) << "no level on map " << BanditParams::MapName(GetParam());
    run.prefs.SetInt("CurrentLevel", level);
    ASSERT_TRUE(run.rt().StartScene("Level"));

    constexpr int kMaxFrames = 60 * 60 * 4;  // four minutes of real time is plenty for 5 km
    float startZ = 0;
    float distance = 0;
    float lastZ = -1e9f;
    int stillFrames = 0;
    int tows = 0;
    int frame = 0;
    for (; frame < kMaxFrames && distance < 5000.0f; ++frame) {
        run.Frames();
        LevelManager* manager = LevelManager::Instance(run.rt());
        ASSERT_NE(manager, nullptr);
        Transform* car = manager->player.get();
        ASSERT_NE(car, nullptr) << "the player car is gone at frame " << frame;
        Vector3 p = car->position();
        if (frame == 0) startZ = p.z;
        distance = p.z - startZ;
        tows += TowIfStuck(run.rt(), *car, lastZ, stillFrames);
        if (frame % 30 == 0) {
            // Road under the car, out to the fog ahead, and a little behind the camera.
            for (float ahead : {0.0f, 60.0f, 120.0f, 180.0f, -20.0f})
                ASSERT_TRUE(RoadUnder(run.rt(), 0.0f, p.z + ahead))
                    << "no road " << ahead << " m from the car at z " << p.z;
            ASSERT_GT(p.y, -2.0f) << "the car fell off the road";
        }
    }
    EXPECT_GE(distance, 5000.0f) << "only " << distance << " m in " << frame << " frames";
    EXPECT_LE(tows, 5) << "the car was stuck again and again";

    for (const auto& [key, value] : run.rt().stats().values()) {
        if (key.rfind("pool_max.", 0) != 0) continue;
        EXPECT_LE(std::get<double>(value), 60.0) << key << " kept growing";
    }
    EXPECT_THAT(run.ErrorLines(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Maps, DriveFiveKilometres,
                         ::testing::Values(BanditParams::Maps::City, BanditParams::Maps::Desert,
                                           BanditParams::Maps::Jungle),
                         [](const auto& info) { return std::string(BanditParams::MapName(info.param)); });

TEST(Determinism, TheSameSeedGivesTheSameRun) {
    auto play = [](std::uint64_t seed) {
        test::HeadlessGame<> run(seed, BotRun());
        run.rt().StartScene("Level");
        run.Frames(1800);
        std::string out;
        for (const auto& [key, value] : run.rt().stats().values()) {
            out += key + "=";
            if (const auto* d = std::get_if<double>(&value)) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.9g", *d);
                out += buf;
            } else {
                out += std::get<std::string>(value);
            }
            out += ";";
        }
        Transform* car = LevelManager::Instance(run.rt())->player.get();
        char pos[96];
        std::snprintf(pos, sizeof pos, "car=%.9g,%.9g,%.9g", car->position().x, car->position().y,
                      car->position().z);
        return out + pos;
    };
    std::string a = play(3);
    EXPECT_EQ(a, play(3));
    EXPECT_NE(a, play(4));
}

}  // namespace
}  // namespace lf

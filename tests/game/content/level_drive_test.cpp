// The level scene played headless: the car's handling at the level's time scale, and the road
// streamed on every map so that it always reaches the fog ahead and lies under the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/map_atmosphere.h"
#include "content/names.h"
#include "content/road_layout.h"
#include "content/road_templates.h"
#include "content_test.h"
#include "game/combat/player_shooting.h"
#include "game/core/bandit_params.h"
#include "game/vehicle/input_system.h"
#include "game/vehicle/racer_controller.h"
#include "game/world/level_manager.h"
#include "game/world/n2_trigger.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/time.h"
#include "support/case_names.h"

namespace lf::test {
namespace {

using content::MapTheme;
namespace road = content::road;

class Handling : public ContentTest, public ::testing::WithParamInterface<int> {
  protected:
    // One car on the long first piece, driven by the InputSystem as in a level.
    Rigidbody& Drive(int car) {
        UseParams();
        prefs.SetInt("CarID", car);
        Scene([&](Engine& e) {
            e.time().setTimeScale(2);
            const Prefab* road =
                e.resources().LoadPrefab(content::RoadPieceName(MapTheme::City, -1));
            e.Instantiate(*road);
            auto& input = e.CreateObject("Input").AddComponent<InputSystem>();
            input.controllType = ControllType::Keyboard;
            const Prefab* p =
                e.resources().LoadPrefab(content::kPlayerCars[static_cast<std::size_t>(car)]);
            car_ = &e.Instantiate(*p, {0, 0.1f, 0}, Quaternion::identity());
        });
        return *car_->GetComponent<Rigidbody>();
    }
    GameObject* car_ = nullptr;
};

TEST_P(Handling, CruisesNearThirtyWithinAFewSecondsAndChangesLanesBriskly) {
    Rigidbody& body = Drive(GetParam());
    Frames(150);  // 2.5 s on the clock, 5 s of game time
    float early = body.velocity().z;
    Frames(90);
    float cruise = body.velocity().z;
    EXPECT_GT(early, 22.0f);
    EXPECT_NEAR(cruise, 30.0f, 3.0f);

    // A quarter-second tap moves the car about one lane, upright.
    float x0 = car_->transform().position().x;
    rt().input().SetKey(Key::Right, true);
    Frames(15);
    rt().input().SetKey(Key::Right, false);
    EXPECT_GT(car_->transform().up().y, 0.95f);
    // Let go and it straightens out along the road without losing its pace.
    Frames(45);
    float moved = car_->transform().position().x - x0;
    EXPECT_GT(moved, road::kLaneWidth * 0.6f);
    EXPECT_LT(moved, road::kLaneWidth * 1.6f);
    EXPECT_GT(car_->transform().forward().z, 0.995f);
    EXPECT_GT(body.velocity().z, 24.0f);
}
INSTANTIATE_TEST_SUITE_P(AllCars, Handling, ::testing::Range(0, 4), [](const auto& info) {
    return testing_names::Words(content::kPlayerCars[static_cast<std::size_t>(info.param)]);
});

class LevelRun : public ContentTest, public ::testing::WithParamInterface<int> {
  protected:
    struct Span {
        float start, end;
    };
    // The road pieces alive now, sorted along the road.
    std::vector<Span> Pieces() {
        std::vector<Span> spans;
        for (GameObject* o : rt().objects()) {
            if (!o->activeInHierarchy() || o->destroyPending() || !o->GetComponent<N2Trigger>())
                continue;
            auto* surface = o->transform().GetChild(0).gameObject().GetComponent<MeshRenderer>();
            Bounds b = surface->bounds();
            spans.push_back({b.min().z, b.max().z});
        }
        std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.start < b.start; });
        return spans;
    }
};

TEST_P(LevelRun, RoadReachesTheFogAheadAndLiesUnderTheCameraAllTheWay) {
    BanditParams& params = UseParams();
    for (auto& row : params.levels) {
        row.map = static_cast<BanditParams::Maps>(GetParam());
        row.busSpawn = true;
        row.banditsValue = 1;
        row.banditDamageChange = 0;  // bandits ride along, but their guns do no harm here
    }
    ASSERT_TRUE(rt().StartScene(std::string(content::kLevelScene)));
    float fogEnd = rt().graphics().renderSettings().fogEnd;
    EXPECT_EQ(fogEnd, content::AtmosphereFor(MapTheme(GetParam())).fogEnd);
    GameObject* car = rt().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    std::size_t most = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        ASSERT_EQ(rt().FindWithTag("Player"), car);
        float z = car->transform().position().z;
        std::vector<Span> spans = Pieces();
        ASSERT_FALSE(spans.empty());
        most = std::max(most, spans.size());
        for (std::size_t i = 1; i < spans.size(); ++i)
            ASSERT_LE(spans[i].start, spans[i - 1].end + 1e-3f) << "gap at frame " << frame;
        ASSERT_LE(spans.front().start, z - 14.0f - 5.0f) << "frame " << frame;
        ASSERT_GE(spans.back().end - (z - 14.0f), fogEnd) << "frame " << frame;
        ASSERT_LT(std::abs(car->transform().position().x), road::kWallInner);
    }
    EXPECT_LE(most, 6u);
    EXPECT_GT(car->transform().position().z, 400.0f);
    // Traffic came and went behind the car.
    EXPECT_GT(rt().stats().Number("pieces"), 5.0);
    LevelManager* manager = LevelManager::Instance(rt());
    ASSERT_NE(manager, nullptr);
    EXPECT_GT(manager->counterCar, 5);
    for (const auto& line : log.lines()) EXPECT_LT(line.level, LogLevel::Error) << line.text;
}
INSTANTIATE_TEST_SUITE_P(AllMaps, LevelRun, ::testing::Range(0, 3), [](const auto& info) {
    return std::string(content::kMapNames[static_cast<std::size_t>(info.param)]);
});

// A bandit is handed out beyond its own reach: it arrives sweeping its line from side to side,
// and the line turns towards the car only once the car has closed in. Handed out within reach,
// its line lay straight back down its lane, on a car in that lane from the first frame.
TEST_F(ContentTest, BanditsArriveOutOfTheirReach) {
    BanditParams& params = UseParams();
    for (auto& row : params.levels) {
        row.banditsValue = 4;
        row.banditDamageChange = 0;
    }
    ASSERT_TRUE(rt().StartScene(std::string(content::kLevelScene)));
    std::vector<const PlayerShooting*> shown, before;
    int arrivals = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        GameObject* car = rt().FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        before.swap(shown);
        shown.clear();
        for (GameObject* o : rt().objects()) {
            const auto* gun = o->GetComponent<PlayerShooting>();
            if (!gun || !gun->bandit || !o->activeInHierarchy()) continue;
            shown.push_back(gun);
            if (std::find(before.begin(), before.end(), gun) != before.end()) continue;
            ++arrivals;
            const Vector3 d = gun->transform().position() - car->transform().position();
            EXPECT_GE(d.magnitude(), gun->range) << "frame " << frame;
        }
    }
    EXPECT_GE(arrivals, 2);
}

}  // namespace
}  // namespace lf::test

// Reduce motion in a running level: a blast kicks the camera no more and its white flash is
// dimmer, a hit's red edge is half as strong and low health glows steadily instead of pulsing,
// and the boss's banner stays up instead of blinking; with it off, all of them move as before.
#include <gtest/gtest.h>

#include <string_view>

#include "game/combat/traffic_health.h"
#include "game/run/damage_feedback.h"
#include "game/run/front_crash.h"
#include "game/vehicle/camera_shake.h"
#include "game/world/level_manager.h"
#include "game/world/object_pooler.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/ui_finger.h"

namespace lf::test {
namespace {

class ReduceMotion : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        run_.prefs.SetInt("Tutorial", 1);
        run_.prefs.SetInt("SteerHelp", 1);
        run_.rt().graphics().setReduceMotion(GetParam());  // as the setting does
        ASSERT_TRUE(run_.rt().StartScene("Level"));
        Frames(70);                                          // the level's opening rattle dies away
        LevelManager::Instance(rt())->timerDistance = 1e9f;  // an empty road
    }
    Runtime& rt() { return run_.rt(); }
    void Frames(int n = 1) { run_.Frames(n); }
    bool reduced() const { return GetParam(); }
    FrontCrash& Car() {
        return *LevelManager::Instance(rt())->player->gameObject().GetComponent<FrontCrash>();
    }

    HeadlessGame<> run_;
};

TEST_P(ReduceMotion, ABlastKicksTheCameraOnlyWithMotionAndItsFlashIsDimmerWithout) {
    rt().input().SetVirtualAxis("Horizontal", 1);  // the gun looks away from our bandit
    const Vector3 car = LevelManager::Instance(rt())->player->position();
    GameObject* v = ObjectPooler::Instance(rt())->SpawnFromPool("Bandit", {-6, car.y, car.z + 30},
                                                                Quaternion::identity());
    ASSERT_NE(v, nullptr);
    Frames(2);
    CameraShake* shake = rt().FindObjectOfType<CameraShake>();
    shake->setShakeY(0);
    shake->setShakeR(0);
    v->GetComponent<TrafficHealth>()->ChangeHealth(-100000);
    Frames(1);
    GameObject* wreck = nullptr;
    for (GameObject* o : rt().objects())
        if (o->activeInHierarchy() && o->name() == "Wreck_Bandit(Clone)") wreck = o;
    ASSERT_NE(wreck, nullptr);
    auto* flash = wreck->transform().Find("Flash")->gameObject().GetComponent<ParticleSystem>();
    EXPECT_NEAR(flash->startColor.a, reduced() ? 0.3f : 0.9f, 1e-4f);
    Frames(1);
    const float kick = std::fabs(shake->ShakeY) + std::fabs(shake->rotateZ);
    if (reduced())
        EXPECT_EQ(kick, 0) << "no jolt reaches the camera";
    else
        EXPECT_GT(kick, 0);
}

TEST_P(ReduceMotion, AHitsEdgeIsGentlerAndLowHealthGlowsWithoutPulsing) {
    auto* feedback = rt().FindObjectOfType<DamageFeedback>();
    ASSERT_NE(feedback, nullptr);
    Car().Hit(30, FrontCrash::DeathFrom::Bandit);
    Frames(1);
    const float edge = feedback->edge->color.a;
    EXPECT_NEAR(edge, feedback->flash() * (reduced() ? 0.5f : 1.0f), 1e-4f);
    Frames(60);
    Car().Hit(50, FrontCrash::DeathFrom::Bandit);  // 20 of 100: low
    Frames(40);                                    // the flash has faded; the warning goes on
    ASSERT_TRUE(feedback->low());
    float smallest = 10, largest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float size = feedback->healthBar->localScale().x;
        smallest = std::min(smallest, size);
        largest = std::max(largest, size);
    }
    if (reduced()) {
        EXPECT_EQ(smallest, 1);
        EXPECT_EQ(largest, 1);
        EXPECT_EQ(feedback->healthFill->color, feedback->lowColor);
    } else {
        EXPECT_GT(largest - smallest, 0.02f) << "the bar pulses";
    }
}

TEST_P(ReduceMotion, TheBossBannerStaysUpInsteadOfBlinking) {
    LevelManager::Instance(rt())->bossCreated = true;
    int shown = 0, hidden = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        (FindPath(rt(), "Canvas/Boss Banner")->activeSelf() ? shown : hidden) += 1;
    }
    EXPECT_GT(shown, 0);
    if (reduced())
        EXPECT_EQ(hidden, 0);
    else
        EXPECT_GT(hidden, 0) << "it blinks";
}

INSTANTIATE_TEST_SUITE_P(On, ReduceMotion, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reduced" : "Full"; });

}  // namespace
}  // namespace lf::test

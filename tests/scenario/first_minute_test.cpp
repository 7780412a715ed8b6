// The first minute of the level as a player meets it, played headless on the shipped content:
// the steering prompt of a first install, both control schemes under the thumbs, traffic bars
// that wait for a first hit, a kill's blast, what vibrates and what does not, and the loss
// panel's words for every cause of death.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/combat/boss.h"
#include "game/combat/traffic_health.h"
#include "game/run/damage_feedback.h"
#include "game/run/death_cause.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/vehicle/camera_shake.h"
#include "game/vehicle/controls_layout.h"
#include "game/vehicle/racer_controller.h"
#include "game/vehicle/thumb_controls.h"
#include "game/world/level_manager.h"
#include "game/world/object_pooler.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/case_names.h"
#include "support/headless_game.h"
#include "support/ui_finger.h"

namespace lf {
namespace {

using P = PointerInput::Phase;

constexpr std::string_view kPrompts[] = {"Button Controls/Steer Prompt",
                                         "Thumb Controls/Steer Prompt"};

class FirstMinute : public ::testing::Test {
  public:
    // A level on a store that has seen the first-run help unless `fresh`.
    void Start(bool fresh, int scheme = -1, bool vibration = true) {
        if (!fresh) {
            run_.prefs.SetInt("Tutorial", 1);
            run_.prefs.SetInt("SteerHelp", 1);
        }
        if (scheme >= 0) run_.prefs.SetInt("ControlScheme", scheme);
        run_.prefs.SetInt("Vibration", vibration ? 1 : 0);
        run_.rt().haptics().setEnabled(vibration);
        ASSERT_TRUE(run_.rt().StartScene("Level"));
    }
    Runtime& rt() { return run_.rt(); }
    void Frames(int n = 1) { run_.Frames(n); }
    bool Shown(std::string_view path) { return test::FindShown(rt(), path) != nullptr; }
    RacerController* Racer() { return rt().FindObjectOfType<RacerController>(); }
    FrontCrash* Car() {
        Transform* car = LevelManager::Instance(rt())->player.get();
        return car ? car->gameObject().GetComponent<FrontCrash>() : nullptr;
    }
    // A vehicle from its pool `ahead` units in front of the car, armed and in play.
    TrafficHealth& Spawn(std::string_view pool, float ahead, float x = 0) {
        const Vector3 car = LevelManager::Instance(rt())->player->position();
        GameObject* v = ObjectPooler::Instance(rt())->SpawnFromPool(pool, {x, car.y, car.z + ahead},
                                                                    Quaternion::identity());
        EXPECT_NE(v, nullptr) << pool;
        Frames(2);
        return *v->GetComponent<TrafficHealth>();
    }
    // A finger at a pixel of the 540 x 960 screen.
    void Finger(int id, P phase, Vector2 at) {
        rt().input().PushPointer({id, phase, at});
        Frames(1);
    }
    // The names of the vibrations asked for since `from`.
    std::vector<std::string_view> PulsesSince(std::uint64_t from) {
        const Haptics& h = rt().haptics();
        std::vector<std::string_view> names;
        const std::uint64_t first = h.requestCount() - h.keptCount();
        for (std::size_t i = 0; i < h.keptCount(); ++i)
            if (first + i >= from) names.push_back(h.Kept(i).name);
        return names;
    }

    test::HeadlessGame<> run_{7};
};

// ----------------------------------------------------------------------- the steering prompt

// How the player first steers: a key, or the scheme's own on-screen control.
enum class Means { Key, Screen };

struct PromptCase {
    ControlScheme scheme;
    Means means;
};

class SteerPromptTest : public FirstMinute, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(SteerPromptTest, ShowsFromTheFirstFrameUntilTheFirstSteerAndNeverAgain) {
    const PromptCase c = GetParam();
    const auto scheme = static_cast<std::size_t>(c.scheme);
    Start(true, static_cast<int>(c.scheme));
    Frames(1);
    EXPECT_TRUE(Shown(kPrompts[scheme])) << "on screen in the first frame";
    EXPECT_FALSE(Shown(kPrompts[1 - scheme])) << "only the scheme on screen prompts";
    Frames(60);
    EXPECT_TRUE(Shown(kPrompts[scheme])) << "it waits for the player";
    if (c.means == Means::Key) {
        rt().input().SetKey(Key::Right, true);
        Frames(1);
        rt().input().SetKey(Key::Right, false);
    } else if (c.scheme == ControlScheme::Buttons) {
        GameObject* arrow = test::FindShown(rt(), "Steer Right");
        ASSERT_NE(arrow, nullptr);
        rt().ui().UpdateLayout();
        const Vector2 at = arrow->GetComponent<RectTransform>()->pixelRect().center();
        Finger(1, P::Down, at);
        Frames(1);
        Finger(1, P::Up, at);
    } else {
        Finger(1, P::Down, {130, 700});
        Finger(1, P::Move, {180, 700});
        Finger(1, P::Up, {180, 700});
    }
    Frames(1);
    EXPECT_FALSE(Shown(kPrompts[scheme])) << "gone once the car has steered";
    EXPECT_EQ(run_.prefs.GetInt("SteerHelp"), 1);
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(rt().StartScene("Level"));
        Frames(1);
        EXPECT_FALSE(Shown(kPrompts[0]));
        EXPECT_FALSE(Shown(kPrompts[1]));
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, SteerPromptTest,
                         ::testing::Values(PromptCase{ControlScheme::Buttons, Means::Key},
                                           PromptCase{ControlScheme::Buttons, Means::Screen},
                                           PromptCase{ControlScheme::TwoThumbs, Means::Key},
                                           PromptCase{ControlScheme::TwoThumbs, Means::Screen}),
                         [](const auto& info) {
                             const PromptCase& c = info.param;
                             return std::string(c.scheme == ControlScheme::Buttons ? "Buttons"
                                                                                   : "TwoThumbs") +
                                    (c.means == Means::Key ? "ByKey" : "OnTheScreen");
                         });

// The first bandit in reach reveals the drag help of the aim control, with the call to aim at it.
TEST_F(FirstMinute, TheFirstBanditIsWhereTheAimIsTaught) {
    run_.prefs.SetInt("SteerHelp", 1);
    Start(true, static_cast<int>(ControlScheme::TwoThumbs));
    Frames(10);
    LevelManager::Instance(rt())->timerDistance = 1e9f;  // only our bandit on the road
    EXPECT_FALSE(Shown("Aim Half/Finger"));
    EXPECT_FALSE(Shown("Aim Call"));
    TrafficHealth& bandit = Spawn("Bandit", 70);
    LevelManager::Instance(rt())->carsInScene.emplace_back("Bandit", bandit.transform());
    Frames(1);
    EXPECT_TRUE(Shown("Aim Half/Finger")) << "the drag help, revealed";
    EXPECT_TRUE(Shown("Aim Call"));
    Finger(2, P::Down, {400, 700});
    Finger(2, P::Move, {440, 700});
    Finger(2, P::Up, {440, 700});
    Frames(1);
    EXPECT_EQ(run_.prefs.GetInt("Tutorial"), 1) << "the help's own drag stores it as seen";
    EXPECT_FALSE(Shown("Aim Half/Finger"));
    EXPECT_FALSE(Shown("Aim Call"));
}

// ------------------------------------------------------------------------------ the controls

// A drag of one finger from `from` by `dx` pixels in five steps, and what the car's steering and
// the aim read while it is held and once it has let go.
struct DragCase {
    const char* name;
    ControlScheme scheme;
    Vector2 from;  // pixels of the 540 x 960 screen
    float dx;
    float steerHeld;
    float aimHeld;
    float aimAfter;
};

class ControlSchemeTest : public FirstMinute, public ::testing::WithParamInterface<DragCase> {};

// The screen is 540 pixels wide for 1080 canvas units: a pixel is two units. The halves steer at
// full lock 150 units from the touch (10 of them dead) and aim across the road in 260; the stick
// reaches full deflection 130 units from its centre and lets go to the middle.
TEST_P(ControlSchemeTest, DragsSteerAndAim) {
    const DragCase c = GetParam();
    Start(false, static_cast<int>(c.scheme));
    Frames(10);
    Vector2 from = c.from;
    if (from.x < 0) {  // the stick's centre
        rt().ui().UpdateLayout();
        from =
            test::FindShown(rt(), "Aim Stick")->GetComponent<RectTransform>()->pixelRect().center();
    }
    Finger(1, P::Down, from);
    for (int step = 1; step <= 5; ++step) Finger(1, P::Move, {from.x + c.dx * step / 5, from.y});
    Frames(1);
    EXPECT_NEAR(Racer()->steerInput, c.steerHeld, 0.02f) << c.name;
    EXPECT_NEAR(rt().input().VirtualAxis("Horizontal"), c.aimHeld, 0.02f) << c.name;
    Finger(1, P::Up, {from.x + c.dx, from.y});
    Frames(1);
    EXPECT_NEAR(rt().input().VirtualAxis("Horizontal"), c.aimAfter, 0.02f) << c.name;
    EXPECT_NEAR(Racer()->steerInput, 0, 0.02f) << c.name << ": let go, the car straightens";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, ControlSchemeTest,
    ::testing::Values(
        DragCase{"left half, right", ControlScheme::TwoThumbs, {130, 700}, 40, 0.5f, 0, 0},
        DragCase{"left half, far left", ControlScheme::TwoThumbs, {200, 700}, -120, -1, 0, 0},
        DragCase{"left half, in the dead zone", ControlScheme::TwoThumbs, {130, 700}, 4, 0, 0, 0},
        DragCase{"right half, right", ControlScheme::TwoThumbs, {380, 700}, 65, 0, 0.5f, 0.5f},
        DragCase{"right half, far left", ControlScheme::TwoThumbs, {500, 700}, -200, 0, -1, -1},
        DragCase{"stick, right", ControlScheme::Buttons, {-1, 0}, 40, 0, 80.0f / 130, 0},
        DragCase{"stick, far left", ControlScheme::Buttons, {-1, 0}, -100, 0, -1, 0}),
    [](const auto& info) { return testing_names::Words(info.param.name); });

// One thumb steers while the other aims; the arrows steer at full lock; a key and the
// gamepad's right stick work under either scheme.
TEST_F(FirstMinute, BothThumbsAtOnceAndKeysAndPadsUnderEitherScheme) {
    Start(false, static_cast<int>(ControlScheme::TwoThumbs));
    Frames(10);
    Finger(1, P::Down, {130, 700});
    Finger(2, P::Down, {380, 700});
    for (int step = 1; step <= 4; ++step) {
        rt().input().PushPointer({1, P::Move, {130 - 20.0f * step, 700}});
        rt().input().PushPointer({2, P::Move, {380 + 10.0f * step, 700}});
        Frames(1);
    }
    EXPECT_LT(Racer()->steerInput, -0.9f);
    EXPECT_NEAR(rt().input().VirtualAxis("Horizontal"), 80.0f / 260, 0.02f);
    Finger(1, P::Up, {50, 700});
    Finger(2, P::Up, {420, 700});

    for (int scheme = 0; scheme < 2; ++scheme) {
        rt().FindObjectOfType<ControlsLayout>()->Apply(static_cast<ControlScheme>(scheme));
        Frames(1);
        rt().input().SetKey(Key::Left, true);
        Frames(2);  // the key takes the car back to the keyboard, then steers it
        EXPECT_LT(Racer()->steerInput, -0.5f) << scheme;
        rt().input().SetKey(Key::Left, false);
        rt().input().SetRightStick(-0.5f, 0);
        Frames(1);
        EXPECT_FLOAT_EQ(rt().input().VirtualAxis("Horizontal"), -0.5f) << scheme;
        rt().input().SetRightStick(0, 0);
    }
    rt().FindObjectOfType<ControlsLayout>()->Apply(ControlScheme::Buttons);
    Frames(1);
    rt().ui().UpdateLayout();
    const Vector2 arrow =
        test::FindShown(rt(), "Steer Left")->GetComponent<RectTransform>()->pixelRect().center();
    Finger(3, P::Down, arrow);
    EXPECT_FLOAT_EQ(Racer()->steerInput, -1);
    Finger(3, P::Up, arrow);
}

TEST(ThumbSteer, OffsetToSteering) {
    struct Case {
        float offset, expected;
    };
    for (const Case c : {Case{0, 0}, Case{10, 0}, Case{-10, 0}, Case{80, 0.5f}, Case{-80, -0.5f},
                         Case{150, 1}, Case{400, 1}, Case{-150, -1}})
        EXPECT_FLOAT_EQ(ThumbSteer::SteerFor(c.offset, 150, 10), c.expected) << c.offset;
}

// --------------------------------------------------------------------------- bars and blasts

TEST_F(FirstMinute, TrafficBarsWaitForAFirstHitBanditsShowTheirsAlways) {
    Start(false);
    Frames(10);
    LevelManager::Instance(rt())->timerDistance = 1e9f;
    TrafficHealth& car = Spawn("Sedan", 40, -4);
    TrafficHealth& bandit = Spawn("Bandit", 50, 4);
    ASSERT_TRUE(car.healthBar && bandit.healthBar);
    EXPECT_FALSE(car.healthBar->activeSelf());
    EXPECT_TRUE(bandit.healthBar->activeSelf());
    car.ChangeHealth(-20);
    EXPECT_TRUE(car.healthBar->activeSelf());
    EXPECT_FLOAT_EQ(car.healthColor->transform().localScale().z, 40);  // 80 of 100, as ever
    // Back in its pool and out again, the car is fresh: no bar until it is hit once more.
    ObjectPooler::Instance(rt())->ReturnInPool("Sedan", car.gameObject());
    for (int i = 0; i < 20 && Spawn("Sedan", 40, -4).gameObject().activeSelf() &&
                    !car.gameObject().activeSelf();
         ++i) {
    }
    ASSERT_TRUE(car.gameObject().activeSelf());
    EXPECT_FALSE(car.healthBar->activeSelf());
}

TEST_F(FirstMinute, AKillLeavesAWreckThatBlowsUpAndKicksTheCamera) {
    Start(false);
    Frames(10);
    LevelManager::Instance(rt())->timerDistance = 1e9f;
    rt().input().SetVirtualAxis("Horizontal", 1);  // the gun looks away from our bandit
    Frames(60);                                    // the level's opening rattle dies away
    TrafficHealth& bandit = Spawn("Bandit", 30, -6);
    const Vector3 at = bandit.transform().position();
    CameraShake* shake = rt().FindObjectOfType<CameraShake>();
    shake->setShakeR(0);
    shake->setShakeY(0);
    const std::uint64_t pulses = rt().haptics().requestCount();
    bandit.ChangeHealth(-100000);
    Frames(1);
    GameObject* wreck = nullptr;
    for (GameObject* o : rt().objects())
        if (o->activeInHierarchy() && o->name() == "Wreck_Bandit(Clone)") wreck = o;
    ASSERT_NE(wreck, nullptr);
    EXPECT_LT((wreck->transform().position() - at).magnitude(), 15);
    for (std::string_view part : {"Fireball", "Flash", "Debris", "Smoke Burst"}) {
        Transform* p = wreck->transform().Find(part);
        ASSERT_NE(p, nullptr) << part;
        EXPECT_TRUE(p->gameObject().GetComponent<ParticleSystem>()->isPlaying()) << part;
    }
    EXPECT_TRUE(wreck->transform().Find("Shock Ring")->gameObject().activeSelf());
    EXPECT_GT(std::fabs(shake->rotateZ) + std::fabs(shake->ShakeY), 0) << "the camera's kick";
    EXPECT_EQ(PulsesSince(pulses), std::vector<std::string_view>{"bandit_kill"});
}

// Every loss flashes the edge, a bigger one harder; below 30% the bar turns red and pulses with
// the beeps until a heal lifts it, and the beeps hold while the game is paused.
TEST_F(FirstMinute, HitsFlashTheEdgeAndLowHealthWarnsUntilHealed) {
    Start(false);
    Frames(10);
    auto* feedback = rt().FindObjectOfType<DamageFeedback>();
    ASSERT_NE(feedback, nullptr);
    FrontCrash* car = Car();
    Frames(60);
    EXPECT_FLOAT_EQ(feedback->flash(), 0);
    car->Hit(5, FrontCrash::DeathFrom::Bandit);
    Frames(1);
    const float small = feedback->flash();
    EXPECT_GT(small, 0.4f);
    Frames(60);
    car->Hit(30, FrontCrash::DeathFrom::Bandit);
    Frames(1);
    EXPECT_GT(feedback->flash(), small) << "a bigger hit flashes harder";
    EXPECT_FALSE(feedback->low()) << "65 of 100";
    car->Hit(40, FrontCrash::DeathFrom::Bandit);
    Frames(1);
    ASSERT_TRUE(feedback->low()) << "25 of 100";
    EXPECT_TRUE(feedback->warning->isPlaying());
    EXPECT_GT(feedback->healthFill->color.r, 0.9f);
    rt().time().setTimeScale(0);
    Frames(1);
    EXPECT_FALSE(feedback->warning->isPlaying()) << "no beeps over the pause";
    rt().time().setTimeScale(2);
    Frames(1);
    EXPECT_TRUE(feedback->warning->isPlaying());
    car->ChargeHealth();  // +30: 55 of 100
    Frames(1);
    EXPECT_FALSE(feedback->low());
    EXPECT_FALSE(feedback->warning->isPlaying());
    EXPECT_EQ(feedback->healthFill->color, feedback->fillColor);
}

// ---------------------------------------------------------------------------------- vibration

// An event of the run; returns the count of vibration requests just before the event itself,
// so what came on the way to it (the boss shooting at the car) is left out.
struct PulseCase {
    const char* name;
    std::function<std::uint64_t(FirstMinute&)> act;
    std::vector<std::string_view> expected;
};

class VibrationTest : public FirstMinute,
                      public ::testing::WithParamInterface<std::tuple<PulseCase, bool>> {};

TEST_P(VibrationTest, RequestsOnTheListedEventsAndNoneWhenSwitchedOff) {
    const auto& [c, on] = GetParam();
    Start(false, -1, on);
    Frames(10);
    LevelManager::Instance(rt())->timerDistance = 1e9f;  // an empty road
    const std::uint64_t start = rt().haptics().requestCount();
    const std::uint64_t from = c.act(*this);
    if (on)
        EXPECT_EQ(PulsesSince(from), c.expected) << c.name;
    else
        EXPECT_EQ(rt().haptics().requestCount(), start) << c.name;
}

std::uint64_t Now(FirstMinute& t) {
    return t.rt().haptics().requestCount();
}

const PulseCase kPulses[] = {
    {"hit_taken",
     [](FirstMinute& t) {
         const auto n = Now(t);
         t.Car()->Hit(5, FrontCrash::DeathFrom::Bandit);
         return n;
     },
     {"hit_taken"}},
    {"boss_bullet",
     [](FirstMinute& t) {
         const auto n = Now(t);
         t.Car()->Hit(5, FrontCrash::DeathFrom::Boss_Bullet);
         return n;
     },
     {"hit_taken"}},
    {"bomb",
     [](FirstMinute& t) {
         const auto n = Now(t);
         t.Car()->Hit(5, FrontCrash::DeathFrom::Boss_Bomb);
         return n;
     },
     {"bomb"}},
    {"wrecked",
     [](FirstMinute& t) {
         const auto n = Now(t);
         t.Car()->Hit(1 << 20, FrontCrash::DeathFrom::Bandit);
         return n;
     },
     {"hit_taken", "wrecked"}},
    {"bandit_kill",
     [](FirstMinute& t) {
         TrafficHealth& bandit = t.Spawn("Bandit", 40);
         const auto n = Now(t);
         bandit.ChangeHealth(-100000);
         return n;
     },
     {"bandit_kill"}},
    {"traffic_kill",
     [](FirstMinute& t) {
         TrafficHealth& car = t.Spawn("Sedan", 40);
         const auto n = Now(t);
         car.ChangeHealth(-100000);
         return n;
     },
     {}},
    {"crash",
     [](FirstMinute& t) {
         // Into the wall on the left: its first contact costs health, and buzzes.
         const auto n = Now(t);
         const int before = t.Car()->totalHealth;
         t.rt().input().SetKey(Key::Left, true);
         for (int i = 0; i < 60 * 10 && t.Car() && t.Car()->totalHealth == before; ++i) t.Frames(1);
         t.rt().input().SetKey(Key::Left, false);
         return n;
     },
     {"crash"}},
    {"boss_kill",
     [](FirstMinute& t) {
         LevelManager* level = LevelManager::Instance(t.rt());
         level->timerDistance = 20;
         while (!level->stop && !level->bossSpawn) level->CheckScore(true);
         for (int i = 0; i < 60 * 20 && !level->boss; ++i) t.Frames(1);
         EXPECT_TRUE(level->boss);
         t.Frames(2);
         const auto n = Now(t);
         if (level->boss) level->boss->GetComponent<Boss>()->ChangeHealth(1 << 20);
         return n;
     },
     {"boss_kill"}},
};

INSTANTIATE_TEST_SUITE_P(Events, VibrationTest,
                         ::testing::Combine(::testing::ValuesIn(kPulses), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_on" : "_off");
                         });

// ---------------------------------------------------------------------------- the loss panel

struct CauseCase {
    FrontCrash::DeathFrom cause;
    const char* words;
};

class LossCauseTest : public FirstMinute, public ::testing::WithParamInterface<CauseCase> {};

TEST_P(LossCauseTest, TheLossPanelSaysWhatWreckedTheCar) {
    const CauseCase c = GetParam();
    Start(false);
    Frames(10);
    ASSERT_NE(Car(), nullptr);
    Car()->PlayerDead(c.cause);
    ScoreManager* score = rt().FindObjectOfType<ScoreManager>();
    for (int i = 0; i < 60 * 5 && !score->losePanel->activeSelf(); ++i) Frames(1);
    ASSERT_TRUE(score->losePanel->activeSelf());
    GameObject* line = test::FindShown(rt(), "Lose Panel/Card/Cause");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<Text>()->text, c.words);
    EXPECT_EQ(DeathCauseText(c.cause), c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, LossCauseTest,
    ::testing::Values(CauseCase{FrontCrash::DeathFrom::TrafficCar, "CRASHED INTO TRAFFIC"},
                      CauseCase{FrontCrash::DeathFrom::Truck, "SIDESWIPED BY THE BOSS TRUCK"},
                      CauseCase{FrontCrash::DeathFrom::Truck_InstaKill,
                                "HIT THE BOSS TRUCK HEAD-ON"},
                      CauseCase{FrontCrash::DeathFrom::Wall, "SCRAPED APART ON THE WALLS"},
                      CauseCase{FrontCrash::DeathFrom::Wall_InstaKill, "STALLED AGAINST THE WALL"},
                      CauseCase{FrontCrash::DeathFrom::Bandit, "SHOT DOWN BY A BANDIT"},
                      CauseCase{FrontCrash::DeathFrom::Boss_Bullet, "SHOT DOWN BY THE BOSS"},
                      CauseCase{FrontCrash::DeathFrom::Boss_Bomb, "BLOWN UP BY A BOMB"},
                      CauseCase{FrontCrash::DeathFrom::Stopping, "YOUR CAR STOPPED MOVING"}),
    [](const auto& info) { return testing_names::Words(info.param.words); });

TEST(DeathCause, ACauseTheGameDoesNotKnowStillReads) {
    EXPECT_EQ(DeathCauseText(static_cast<FrontCrash::DeathFrom>(99)), "YOUR CAR WAS WRECKED");
}

// The end panels duck the music under their sting, and a new run has it back at its level.
TEST_F(FirstMinute, TheMusicDucksUnderTheEndPanel) {
    Start(false);
    Frames(10);
    AudioSource* music = nullptr;
    for (GameObject* o : rt().objects())
        if (o->name() == "LevelMusic(Clone)") music = o->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    const float full = music->volume();
    Car()->Hit(1 << 20, FrontCrash::DeathFrom::Bandit);
    ScoreManager* score = rt().FindObjectOfType<ScoreManager>();
    for (int i = 0; i < 60 * 5 && !score->losePanel->activeSelf(); ++i) Frames(1);
    Frames(60);
    EXPECT_LT(music->volume(), full * 0.5f);
    score->losePanel->SetActive(false);
    EXPECT_FLOAT_EQ(music->volume(), full);
}

}  // namespace
}  // namespace lf

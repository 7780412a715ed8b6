// The crash handler: rams, trucks and walls by their rules, weapon hits, heals, the standstill
// and the death sequence with its one event and one loss.

#include <gtest/gtest.h>

#include "game/combat/traffic_health.h"
#include "game/run/front_crash.h"
#include "game/run/run_fixture.h"
#include "game/vehicle/camera_follow.h"
#include "game/vehicle/camera_shake.h"
#include "game/world/object_pooler.h"
#include "game/world/return_in_pool.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/stats.h"
#include "support/case_names.h"

namespace lf::test {
namespace {

using D = FrontCrash::DeathFrom;

// Checks what the crash handler makes of contacts, hits, heals and standing still. ExtraScene
// gives the fixture's player a body, a collider and the handler, along with the spark pool, camera
// parts and sounds that it acts on. The tests mostly skip the physics: they Build, Settle so that
// the start routine has set the health, then pass hand-made collisions or hits to the handler.
// Results are read from its health, the slider, the pool, the shake and the analytics events.
// Destroyed objects and applied forces show after another frame.
class CrashTest : public RunFixture {
  protected:
    CrashTest() {
        Resources& res = rt().resources();
        res.RegisterPrefab("Sparks", [](GameObject& root) {
            root.AddComponent<ParticleSystem>(ParticlePreset::Sparks);
            auto& back = root.AddComponent<ReturnInPool>();
            back.timer = 1;
            back.tagName = "Sparks";
        });
        res.RegisterPrefab("Boom", [](GameObject& root) { root.setTag("Boom"); });
        res.RegisterPrefab("Car Wreck", [](GameObject& root) {
            root.setTag("Wreck");
            root.AddComponent<Rigidbody>().setUseGravity(false);
        });
    }

    void ExtraScene(Engine& e) override {
        GameObject& pools = e.CreateObject("Pools");
        pooler = &pools.AddComponent<ObjectPooler>();
        pooler->poolTransform = pools.transform();
        // Two sparks, and SparksOut subtracts the queue's size from that same 2, so the two
        // numbers must change together. The key matches the prefab's tagName.
        pooler->pools = {{e.resources().LoadPrefab("Sparks"), "Sparks", 2}};
        // Starts at full volume so that the silence after a wreck can be seen as a change to 0.
        e.Find("Canvas")->AddComponent<AudioSource>().setVolume(1);
        follow = &e.CreateObject("Rig").AddComponent<CameraFollow>();
        shake = &e.CreateObject("Camera").AddComponent<CameraShake>();
        auto& body = player->AddComponent<Rigidbody>();
        body.setUseGravity(false);
        body.setVelocity({0, 0, 20});  // driving, so the standstill check leaves it alone
        player->AddComponent<BoxCollider>().setSize({1.8f, 1.2f, 4});
        crash = &player->AddComponent<FrontCrash>();
        crash->crashParticle = "Sparks";
        crash->deadPrefab = e.resources().LoadPrefab("Car Wreck");
        crash->deadExplosion = e.resources().LoadPrefab("Boom");
        auto& sound = player->AddComponent<AudioSource>();
        sound.clip = e.resources().Load<AudioClip>("crash");
        crash->crashSound = sound;
    }

    // A vehicle beside the car: "Car" with health (or without), or "Truck".
    GameObject& Other(std::string_view tag, bool withHealth = true, float yaw = 0) {
        GameObject& o = engine().CreateObject("Other");
        o.setTag(tag);
        o.transform().setPosition({3, 0, 10});
        o.transform().setRotation(Quaternion::Euler(0, yaw, 0));
        auto& body = o.AddComponent<Rigidbody>();
        body.setUseGravity(false);
        body.setVelocity({0, 0, 10});
        o.AddComponent<BoxCollider>();
        if (withHealth) o.AddComponent<TrafficHealth>();
        return o;
    }

    // Builds the collision that physics would report, with the same normal at each contact and the
    // points one unit apart along z (2, 3, 4 for three). An object without a body, such as the
    // wall, gives no rigidbody. Relative velocity and normal are free to choose, so a test can sit
    // right at a threshold.
    static Collision Contact(GameObject& other, Vector3 relative, Vector3 normal,
                             int contacts = 1) {
        Collision c;
        c.collider = other.GetComponent<Collider>();
        c.gameObject = &other;
        c.transform = &other.transform();
        c.rigidbody = other.GetComponent<Rigidbody>();
        c.relativeVelocity = relative;
        c.contactCount = contacts;
        for (int i = 0; i < contacts; ++i)
            c.contacts[static_cast<std::size_t>(i)] = {{0, 0.5f, 2.0f + i}, normal};
        return c;
    }

    void Settle() { Frames(2); }  // the start routine has set the health
    int Health() const { return crash->totalHealth; }
    bool SoundPlaying() const { return crash->crashSound->isPlaying(); }
    std::size_t SparksOut() {
        return 2 - pooler->poolDictionaty.find("Sparks")->second.queue.size();
    }
    int Deaths() const {
        int n = 0;
        // rfind from position 0 can match at the start alone, so this is a prefix test, and its
        // true adds one.
        for (const std::string& e : analytics.events) n += e.rfind("Death_", 0) == 0;
        return n;
    }

    ObjectPooler* pooler = nullptr;
    FrontCrash* crash = nullptr;
    CameraFollow* follow = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CrashTest, StartsWithTheHealthOfTheBoughtStepOnTheBar) {
    // The upgrade key ends in the car's id, so CarID 2 reads HealthUpgrade2. Both are stored
    // before Build, as the start routine turns them into health: 130 at step 3, against 100 in the
    // tests that store nothing.
    prefs.SetInt("CarID", 2);
    prefs.SetInt("HealthUpgrade2", 3);
    Build();
    Settle();
    EXPECT_EQ(Health(), 130);
    EXPECT_EQ(crash->totalHealthTemp, 130);
    EXPECT_FLOAT_EQ(score->playerHealthSlider->maxValue(), 130);
    EXPECT_FLOAT_EQ(score->playerHealthSlider->value(), 130);
}

// One ram and its price. For example, 2.01 head-on leaves the car at 100 - 10 = 90 and the vehicle
// at 100 - 30 = 70.
struct RamCase {
    float relative;  // relative speed
    Vector3 normal;  // contact 0's normal, against a vehicle facing +z
    int loss;        // the car's
    int dealt;       // the vehicle's
};

class RamRules : public CrashTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(RamRules, ATrafficContactCountsAboveTwoAndCostsByItsDirection) {
    const RamCase c = GetParam();
    Build();
    Settle();
    GameObject& other = Other("Car");
    // Read before the contact, because a ram that does not count must leave the shake as it was,
    // whatever that value is.
    const float jolt = shake->ShakeY;
    crash->OnCollisionEnter(Contact(other, {0, 0, -c.relative}, c.normal, 3));
    EXPECT_TRUE(SoundPlaying());  // on every contact, before the speed test
    EXPECT_EQ(Health(), 100 - c.loss);
    EXPECT_EQ(other.GetComponent<TrafficHealth>()->totalHealth, 100 - c.dealt);
    const bool counted = c.dealt > 0;
    EXPECT_EQ(SparksOut(), counted ? 2u : 0u);  // at most particleCount of the 3 contacts
    EXPECT_EQ(shake->ShakeY, counted ? 4.0f : jolt);
    EXPECT_FLOAT_EQ(score->playerHealthSlider->value(), static_cast<float>(Health()));
}

// 2.0 and 2.01 bracket the speed limit, which is exclusive. At speed 8 a normal along the
// vehicle's length costs the car 10 from either end and one across it costs 5, while the vehicle
// loses 30 each time.
INSTANTIATE_TEST_SUITE_P(Rams, RamRules,
                         ::testing::Values(RamCase{2.0f, {0, 0, 1}, 0, 0},
                                           RamCase{2.01f, {0, 0, 1}, 10, 30},
                                           RamCase{8, {0, 0, -1}, 10, 30},
                                           RamCase{8, {1, 0, 0}, 5, 30}),
                         [](const auto& info) {
                             using testing_names::Number;
                             // Speed 8 occurs twice, so the normal is part of the name to keep the
                             // names unique, as GoogleTest requires.
                             const RamCase& c = info.param;
                             return "Speed" + Number(c.relative) + "Normal" + Number(c.normal.x) +
                                    "_" + Number(c.normal.y) + "_" + Number(c.normal.z);
                         });

TEST_F(CrashTest, AVehicleWithoutHealthIsPushedButCostsNothing) {
    Build();
    Settle();
    GameObject& other = Other("Car", false);
    // The same sideways normal costs 5 when the vehicle has health. Here the missing component
    // spares the car, yet the ram counts: its one contact gives one spark.
    crash->OnCollisionEnter(Contact(other, {0, 0, -8}, {1, 0, 0}));
    EXPECT_EQ(Health(), 100);
    EXPECT_EQ(SparksOut(), 1u);
    // The push reaches the velocity when physics steps, so a frame must pass before it is read.
    // The vehicle started at 10.
    Frames(1);
    EXPECT_GT(other.GetComponent<Rigidbody>()->velocity().z, 10);  // pushed on along its way
}

TEST_F(CrashTest, ATruckWrecksTheCarAlongItsLengthAndCostsFiveFromTheSide) {
    Build();
    Settle();
    GameObject& truck = Other("Truck", false);
    // The truck faces +z, so the normal's z tells how far the contact lies along its length: 0.8
    // still counts as the side and costs 5, 0.81 wrecks. The relative velocity is zero, so for
    // trucks the speed limit of the rams does not apply.
    crash->OnCollisionEnter(Contact(truck, {}, {0.6f, 0, 0.8f}));
    EXPECT_EQ(Health(), 95);
    EXPECT_FALSE(crash->dead());
    crash->OnCollisionEnter(Contact(truck, {}, {0.58f, 0, 0.81f}));
    EXPECT_TRUE(crash->dead());
    EXPECT_EQ(analytics.events.back(), "Death_Truck_InstaKill");
}

struct WallCase {
    bool wallDeaths;
    float relative;  // the car's own speed is 0 (gravity off, stopped)
    bool wrecked;
    int loss;
};

class WallRules : public CrashTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallRules, SlowContactsWreckOnWallDeathLevelsAndOtherwiseCostAndPush) {
    const WallCase c = GetParam();
    // The rule belongs to the level's row, so it is set before the level is built from it.
    Row().bortDeath = c.wallDeaths;
    Build();
    Settle();
    // Stopped so that the car's own speed adds nothing to the case's relative speed. The few
    // frames spent here are well inside the three seconds a standing car is allowed.
    player->GetComponent<Rigidbody>()->setVelocity({});
    Frames(1);
    GameObject& wall = engine().CreateObject("Wall");
    wall.setTag("Road");
    wall.AddComponent<BoxCollider>();
    // Turned by 20 degrees so that the straightening to identity, checked below, is visible.
    player->transform().setRotation(Quaternion::Euler(0, 20, 0));
    crash->OnCollisionEnter(Contact(wall, {c.relative, 0, 0}, {-1, 0, 0}));
    EXPECT_EQ(crash->dead(), c.wrecked);
    EXPECT_TRUE(SoundPlaying() || !c.wallDeaths);
    if (c.wrecked) {
        EXPECT_EQ(Health(), 0);
        EXPECT_EQ(analytics.events.back(), "Death_bort_wallInstaKill");
        EXPECT_EQ(Deaths(), 1);
        EXPECT_NE(engine().FindWithTag("Wreck"), nullptr);
        EXPECT_NE(engine().FindWithTag("Boom"), nullptr);
        EXPECT_TRUE(follow->isFinished);
        EXPECT_TRUE(score->fin);
        EXPECT_EQ(engine().Find("Canvas")->GetComponent<AudioSource>()->volume(), 0);
        // The player goes with this frame, so everything read from it or its handler comes before,
        // and the case returns afterwards.
        Frames(1);
        EXPECT_EQ(engine().FindWithTag("Player"), nullptr);
        return;
    }
    EXPECT_EQ(Health(), 100 - c.loss);
    if (!c.wallDeaths) {
        EXPECT_EQ(player->transform().rotation(), Quaternion::identity());
        Frames(1);
        // 500000 N for a step on 1 kg: thrown off the wall on the right towards -x.
        EXPECT_LT(player->GetComponent<Rigidbody>()->velocity().x, -1000);
    }
}

// On a wall-death level a contact below 10 wrecks, while 10 itself and anything faster in the
// table costs nothing. On other levels 9.9 and 30 both cost 5, so speed plays no part there.
INSTANTIATE_TEST_SUITE_P(Walls, WallRules,
                         ::testing::Values(WallCase{true, 9.9f, true, 0},
                                           WallCase{true, 10.0f, false, 0},
                                           WallCase{true, 25.0f, false, 0},
                                           WallCase{false, 9.9f, false, 5},
                                           WallCase{false, 30.0f, false, 5}),
                         [](const auto& info) {
                             return "Speed" + testing_names::Number(info.param.relative) +
                                    (info.param.wallDeaths ? "OnAWallDeathLevel" : "");
                         });

TEST_F(CrashTest, HealsShrinkFromThirtyToEightAndNotAtFullHealth) {
    Build();
    Settle();
    // Had this call used up a step of the shrinking, the first heal below would give less than 30.
    crash->ChargeHealth();  // full: nothing, and the factor stays
    EXPECT_EQ(Health(), 100);
    EXPECT_FLOAT_EQ(crash->healChange, 1);
    const int expected[] = {30, 27, 24, 21, 17, 14, 11, 8, 8, 8};
    for (int heal : expected) {
        // Back to 1 each time so that the maximum of 100 cannot cut a heal short: the first gives
        // 1 + 30 = 31. The three 8s at the end show that the heal has stopped shrinking.
        crash->totalHealth = 1;
        crash->ChargeHealth();
        EXPECT_EQ(Health(), 1 + heal);
    }
    // The heal is at 8 by now, and 95 + 8 = 103 is cut to 100.
    crash->totalHealth = 95;
    crash->ChargeHealth();
    EXPECT_EQ(Health(), 100);  // never above the maximum
    EXPECT_FLOAT_EQ(score->playerHealthSlider->value(), 100);
}

TEST_F(CrashTest, AStandingCarSurvivesItsFirstThreeSecondsThenIsWrecked) {
    Build();
    player->GetComponent<Rigidbody>()->setVelocity({});
    // Taken while the handler is alive. The handle turns empty when the car is destroyed, whereas
    // the raw pointer would dangle.
    const Ref<FrontCrash> handler(crash);
    Frames(88);  // 2.93 s of game time at the level's speed
    EXPECT_FALSE(crash->dead());
    // 92 frames in all, 3.07 s of game time, which is just past the limit.
    Frames(4);
    // The wrecked car is destroyed with its handler: only the handle may be asked.
    EXPECT_TRUE(!handler || handler->dead());
    EXPECT_EQ(analytics.events.back(), "Death_Stopping_car");
    EXPECT_EQ(engine().stats().Number("health"), 0);
}

struct DeathCase {
    D cause;
    const char* event;
};

class DeathEvents : public CrashTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathEvents, TheFirstLevelReportsTheCauseOnceAndTheRunIsLostOnce) {
    Build();
    Settle();
    // From 100 the first hit leaves 40 and the second would leave -20, which is held at 0 and
    // starts the death. The third hit and the heal come after it and must change nothing: no
    // second event and no health back.
    crash->Hit(60, GetParam().cause);
    EXPECT_FALSE(crash->dead());
    crash->Hit(60, GetParam().cause);
    crash->Hit(60, GetParam().cause);
    crash->ChargeHealth();
    EXPECT_TRUE(crash->dead());
    EXPECT_EQ(Health(), 0);
    EXPECT_EQ(Deaths(), 1);
    EXPECT_EQ(analytics.events.back(), GetParam().event);
    EXPECT_TRUE(menu->isFinished);
    EXPECT_EQ(shake->ShakeY, 10);
    Frames(200);
    EXPECT_TRUE(Shown(score->losePanel));
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 0);
}

// The event names follow no single pattern (Boss_Bomb reports Death_bossBomb), so each is spelled
// out. They also serve as test names and so must stay unique and free of anything but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Causes, DeathEvents,
                         ::testing::Values(DeathCase{D::Bandit, "Death_Bandit"},
                                           DeathCase{D::Boss_Bullet, "Death_Boss_Bullet"},
                                           DeathCase{D::Boss_Bomb, "Death_bossBomb"},
                                           DeathCase{D::TrafficCar, "Death_traffic_car"}),
                         [](const auto& info) { return std::string(info.param.event); });

TEST_F(CrashTest, LaterLevelsReportNoDeath) {
    prefs.SetInt("CurrentLevel", 1);
    Build();
    Settle();
    // More than the full 100, so one hit is enough to kill.
    crash->Hit(500, D::Bandit);
    EXPECT_TRUE(crash->dead());
    EXPECT_EQ(Deaths(), 0);
}

class PickupTest : public CrashTest {
  protected:
    GameObject& Pickup() {
        GameObject& p = engine().CreateObject("Pick-up");
        p.transform().setPosition({0, 0, -500});  // well clear of the car
        p.AddComponent<SphereCollider>().setIsTrigger(true);
        p.AddComponent<HealthTrigger>();
        return p;
    }
};

TEST_F(PickupTest, HalfStayAndNoneWhileABossIsOutOutsideFreeRide) {
    Build();
    // One number for each pick-up, in order of creation: 0 removes the first and 1 keeps the
    // second. The third would also be kept by its 1, so its removal must come from the boss.
    random.PushInts({0, 1, 1});
    Ref<GameObject> dropped = Pickup();
    Ref<GameObject> kept = Pickup();
    Frames(2);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(kept);
    level->bossCreated = true;
    Ref<GameObject> late = Pickup();
    Frames(2);
    EXPECT_FALSE(late);
}

TEST_F(PickupTest, DrivingThroughHealsOnceAndRemovesIt) {
    Build();
    // Needed before the health is overwritten, or the start routine would set it afterwards and
    // undo the 50.
    Settle();
    crash->totalHealth = 50;
    random.PushInt(1);
    Ref<GameObject> pickup = Pickup();
    Frames(1);
    auto* trigger = pickup->GetComponent<HealthTrigger>();
    // Called twice within one frame, while the pick-up still exists. One heal gives 50 + 30 = 80;
    // a second, of 27, would have reached the maximum of 100.
    trigger->OnTriggerEnter(*player->GetComponent<Collider>());
    trigger->OnTriggerEnter(*player->GetComponent<Collider>());
    EXPECT_EQ(Health(), 80);
    Frames(1);
    EXPECT_FALSE(pickup);
}

}  // namespace
}  // namespace lf::test

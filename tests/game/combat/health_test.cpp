// Vehicle health: the bar and smoke thresholds, destruction into a wreck with its coin, the
// kill report and the return to the pool, rams, the coin's payout and the weighted chooser.

#include <gtest/gtest.h>

#include <vector>

#include "game/combat/money.h"
#include "game/combat/player_shooting.h"
#include "game/combat/random_loot.h"
#include "game/combat/traffic_health.h"
#include "game/run/run_fixture.h"
#include "game/run/score_animation.h"
#include "game/world/destroed_object.h"
#include "game/world/object_pooler.h"
#include "game/world/spawn_point.h"
#include "game/world/traffic_car.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/stats.h"
#include "support/case_names.h"

namespace lf::test {
namespace {

// Takes vehicles from an object pool, damages them through their health component and checks what
// is left behind. The constructor registers builders for the vehicle and the wreck; Build sets up
// the run together with ExtraScene, which fills the pools and adds the spawn point of the player's
// car. Take hands out an armed vehicle; when ChangeHealth destroys it, it returns to its pool and
// a wreck with a coin takes its place. Level rows, stored coins and banditVehicle have to be set
// before Build. The counters in level and stats show whether a destruction was reported more than
// once.
class HealthTest : public RunFixture {
  protected:
    HealthTest() {
        Row().coinsForTrafic = 7;
        Row().coinsForBandit = 25;
        Resources& res = rt().resources();
        // Captures this because the builder reads startHealth and banditVehicle when it runs, not
        // when it is registered. That lets a test choose a bandit after the constructor has
        // finished.
        res.RegisterPrefab("Vehicle", [this](GameObject& root) { BuildVehicle(root); });
        res.RegisterPrefab("Wreck", [](GameObject& root) { BuildWreck(root); });
        res.RegisterPrefab("Player Car", [](GameObject& root) { root.setTag("Player"); });
    }

    void BuildVehicle(GameObject& root) {
        Engine& e = root.engine();
        root.setTag("Car");
        root.AddComponent<Rigidbody>().setUseGravity(false);
        root.AddComponent<BoxCollider>().setSize({2, 1.5f, 4});
        root.AddComponent<TrafficCar>();
        GameObject& bar = e.CreateObject("Bar", &root.transform());
        GameObject& smoke = e.CreateObject("Smoke", &root.transform());
        auto& health = root.AddComponent<TrafficHealth>();
        health.totalHealth = startHealth;
        health.healthColor = &bar.AddComponent<MeshRenderer>(
            Mesh::Box({1, 1, 1}), Material::Create("Bar", Color::white()));
        health.damageParticle = &smoke.AddComponent<ParticleSystem>(ParticlePreset::Smoke);
        // This and tagName are pool tags and must match those in ExtraScene: the wreck is drawn
        // from one pool, and the vehicle goes back to the other.
        health.deadModel = "Wreck";
        health.tagName = "Vehicle";
        health.bandit = banditVehicle;
        if (banditVehicle) {
            auto& gun = e.CreateObject("Gunner", &root.transform()).AddComponent<PlayerShooting>();
            gun.bandit = true;
            health.shooter = gun;
        }
    }

    static void BuildWreck(GameObject& root) {
        Engine& e = root.engine();
        GameObject& body = e.CreateObject("Body", &root.transform());
        body.transform().setLocalPosition({0, 0.5f, 0});
        auto& rb = body.AddComponent<Rigidbody>();
        rb.setUseGravity(false);
        body.AddComponent<BoxCollider>();
        GameObject& coin = e.CreateObject("Coin", &root.transform());
        // Has to be created before Amount, since the wreck's money is taken below as child 0 of
        // the coin.
        e.CreateObject("Shown", &coin.transform());
        GameObject& amount = e.CreateObject("Amount", &coin.transform());
        amount.AddComponent<TextMesh>();
        amount.AddComponent<ScoreAnimation>().value = 2;
        auto& trigger = coin.AddComponent<SphereCollider>();
        trigger.setIsTrigger(true);
        coin.AddComponent<Money>();
        auto& wreck = root.AddComponent<DestroedObject>();
        wreck.rg = rb;
        wreck.money = coin.transform().GetChild(0).gameObject();
    }

    void ExtraScene(Engine& e) override {
        GameObject& pools = e.CreateObject("Pools");
        pooler = &pools.AddComponent<ObjectPooler>();
        pooler->poolTransform = pools.transform();
        // One object of each kind, so queue sizes are easy to read: a vehicle in play leaves its
        // queue at 0, and its return makes it 1. It also means that a vehicle taken again after
        // its destruction is the same object.
        pooler->pools = {{e.resources().LoadPrefab("Vehicle"), "Vehicle", 1},
                         {e.resources().LoadPrefab("Wreck"), "Wreck", 1}};
        auto& spawn = e.CreateObject("Spawn Point").AddComponent<SpawnPoint>();
        spawn.cars = {e.resources().LoadPrefab("Player Car")};
    }

    TrafficHealth& Take(Vector3 at = {0, 1, 30}, Quaternion facing = Quaternion::identity()) {
        GameObject* car = pooler->SpawnFromPool("Vehicle", at, facing);
        Frames(1);  // Start arms it again, as on a first hand-out
        return *car->GetComponent<TrafficHealth>();
    }
    // The bar shrinks along z only, from 50 at full health, whatever the starting health was.
    static float BarLength(const TrafficHealth& h) {
        return h.healthColor->transform().localScale().z;
    }
    static bool Red(const TrafficHealth& h) {
        return h.healthColor->sharedMaterial()->color() == Color::red();
    }
    static bool Smoking(const TrafficHealth& h) { return h.damageParticle->emission().enabled; }
    std::size_t Queued(const char* tag) {
        return pooler->poolDictionaty.find(tag)->second.queue.size();
    }

    int startHealth = 100;
    bool banditVehicle = false;
    ObjectPooler* pooler = nullptr;
};

struct Step {
    int health;
    float bar;
    bool red;
};
struct HitsCase {
    int hit;
    std::vector<Step> steps;  // after each hit but the last, which destroys the vehicle
};

class HitSequence : public HealthTest, public ::testing::WithParamInterface<HitsCase> {};

TEST_P(HitSequence, BarShortensTurnsRedWithSmokeBelowFiftyAndTheLastHitWrecks) {
    const HitsCase c = GetParam();
    Build();
    TrafficHealth& car = Take();
    EXPECT_EQ(car.totalHealth, 100);
    EXPECT_FLOAT_EQ(BarLength(car), 50);
    EXPECT_FALSE(Red(car));
    EXPECT_FALSE(Smoking(car));
    for (const Step& s : c.steps) {
        car.ChangeHealth(-c.hit);
        EXPECT_EQ(car.totalHealth, s.health);
        EXPECT_FLOAT_EQ(BarLength(car), s.bar) << s.health;
        EXPECT_EQ(Red(car), s.red) << s.health;
        EXPECT_EQ(Smoking(car), s.red) << s.health;
        EXPECT_TRUE(car.gameObject().activeSelf());
    }
    car.ChangeHealth(-c.hit);
    EXPECT_FALSE(car.gameObject().activeSelf());
    EXPECT_TRUE(car.destroyed());
}

INSTANTIATE_TEST_SUITE_P(
    Hits, HitSequence,
    ::testing::Values(HitsCase{20,
                               {{80, 40, false}, {60, 30, false}, {40, 20, true}, {20, 10, true}}},
                      HitsCase{30, {{70, 35, false}, {40, 20, true}, {10, 5, true}}},
                      HitsCase{50, {{50, 25, false}}}, HitsCase{51, {{49, 24, true}}}),
    [](const auto& info) { return "HitsOf" + std::to_string(info.param.hit); });

TEST_F(HealthTest, DestructionLeavesOneWreckWithItsCoinReportsAndReturnsTheVehicle) {
    banditVehicle = true;
    Build();
    TrafficHealth& car = Take({3, 1, 40});
    EXPECT_EQ(car.awardedCoins, 25);
    // Destroys it with 5 health still left: a vehicle does not have to reach zero, though 10 left
    // is enough to survive in the hit sequences.
    car.ChangeHealth(-95);
    car.ChangeHealth(-20);  // the same frame: already destroyed
    car.TakeDamage(30, Vector3::forward());
    // A second return would make this 2, and the pool's one wreck has been taken. The two later
    // hits must change neither these queues nor the counters below.
    EXPECT_EQ(Queued("Vehicle"), 1u);
    EXPECT_EQ(Queued("Wreck"), 0u);
    EXPECT_EQ(engine().stats().Number("kills"), 1);
    EXPECT_EQ(engine().stats().Number("destroyed"), 1);
    EXPECT_EQ(level->counterDestroy, 1);
    Money* coin = engine().FindObjectOfType<Money>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->awardedCoins, 25);
    EXPECT_EQ(coin->GetComponentInChildren<TextMesh>()->text(), " + 25");
    // The amount is already written but does not animate until the coin is collected.
    EXPECT_FALSE(coin->GetComponentInChildren<ScoreAnimation>()->enabled());
    ExpectNear(coin->transform().parent()->position(), {3, 1, 40});
}

// A bandit holds a spawn slot until it falls more than 20 behind the player's car, or until it
// is destroyed; either gives the slot back once per arming.
TEST_F(HealthTest, ABanditGivesItsSlotBackOnceWhenItFallsBehindOrIsDestroyed) {
    banditVehicle = true;
    Build();
    Transform& car = *SpawnPoint::Instance(engine())->player;
    // Set by hand because Take goes straight to the pool. With 2 slots in use, a slot given back
    // twice would show as 0 instead of 1.
    level->counterBandit = 2;
    TrafficHealth& bandit = Take({2, 1, 30});
    car.setPosition({0, 0, 50});  // exactly 20 behind: still in play
    Frames(1);
    EXPECT_EQ(level->counterBandit, 2);
    car.setPosition({0, 0, 50.02f});
    // More than one frame, because the bandit is still too far behind in each of them and must not
    // report again.
    Frames(3);
    EXPECT_EQ(level->counterBandit, 1);
    bandit.ChangeHealth(-100);  // already reported: destroying it frees nothing more
    EXPECT_EQ(level->counterBandit, 1);

    // The same object from the pool, now about 50 ahead of the car, so only its destruction can
    // free the second slot.
    TrafficHealth& again = Take({2, 1, 100});  // re-armed on its next spawn
    EXPECT_FALSE(again.shooter->checkD);
    again.ChangeHealth(-100);
    EXPECT_EQ(level->counterBandit, 0);
}

TEST_F(HealthTest, EveryArmingGivesTheScaledStartingHealthAfresh) {
    // Scales ordinary vehicles as well, as banditVehicle stays false here: 100 times 1.5 is 150.
    Row().hpBanditChange = 1.5f;
    Build();
    TrafficHealth& car = Take();
    EXPECT_EQ(car.totalHealth, 150);
    EXPECT_EQ(car.offHP, 150);
    car.ChangeHealth(-145);  // destroyed, back in the pool
    ASSERT_FALSE(car.gameObject().activeSelf());
    TrafficHealth& again = Take();
    EXPECT_EQ(&again, &car);
    EXPECT_EQ(again.totalHealth, 150);
    EXPECT_FALSE(again.destroyed());
    EXPECT_FLOAT_EQ(BarLength(again), 50);
    EXPECT_FALSE(Red(again));
    EXPECT_FALSE(Smoking(again));
    // 120 of 150 is four fifths, so the bar is 40. Measured against the unscaled 100 it would come
    // out at 60.
    again.ChangeHealth(-30);
    EXPECT_EQ(again.totalHealth, 120);
    EXPECT_FLOAT_EQ(BarLength(again), 40);
}

// Starting health is 0 as well, so the bar's fraction would be 0 divided by 0. The expected result
// is a scale of zero on all three axes, and the hit still destroys the vehicle.
TEST_F(HealthTest, NoHealthAtAllCollapsesTheBarOnTheFirstHit) {
    Row().hpBanditChange = 0;
    Build();
    TrafficHealth& car = Take();
    EXPECT_EQ(car.totalHealth, 0);
    Transform& bar = car.healthColor->transform();
    car.ChangeHealth(-1);
    ExpectNear(bar.localScale(), Vector3::zero());
    EXPECT_FALSE(car.gameObject().activeSelf());
}

struct RamCase {
    float yaw;  // the vehicle's heading
    Vector3 normal;
    bool along;
};

class RamTest : public HealthTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(RamTest, AlongTheLengthOrFromTheSideTheHealthDropsAlike) {
    const RamCase c = GetParam();
    Build();
    TrafficHealth& car = Take({0, 1, 30}, Quaternion::Euler(0, c.yaw, 0));
    EXPECT_EQ(car.TakeDamage(30, c.normal), c.along);
    EXPECT_EQ(car.totalHealth, 70);
}

// What counts is how far the normal lines up with the vehicle's own forward axis, in either
// direction. A share of 0.866, 30 degrees off, is still along the length, while 0.8, about 37
// degrees off, is a side hit. At yaw 90 forward points along x, so the answers for the x and z
// normals swap.
INSTANTIATE_TEST_SUITE_P(
    Rams, RamTest,
    ::testing::Values(RamCase{0, {0, 0, 1}, true}, RamCase{0, {0, 0, -1}, true},
                      RamCase{0, {1, 0, 0}, false}, RamCase{0, {0.6f, 0, 0.8f}, false},
                      RamCase{0, {0.5f, 0, 0.866f}, true}, RamCase{90, {1, 0, 0}, true},
                      RamCase{90, {0, 0, 1}, false}),
    [](const auto& info) {
        using testing_names::Number;
        const RamCase& c = info.param;
        return "Yaw" + Number(c.yaw) + "Normal" + Number(c.normal.x) + "_" + Number(c.normal.y) +
               "_" + Number(c.normal.z);
    });

// The coin pays when the player's car drives through its trigger, once.
TEST_F(HealthTest, CoinPaysIntoTheBalanceAtOnceAndOnlyOnce) {
    prefs.SetInt("TotalCoins", 100);
    Build();
    TrafficHealth& car = Take({0, 1, 30});
    car.ChangeHealth(-100);
    Money* coin = engine().FindObjectOfType<Money>();
    ASSERT_NE(coin, nullptr);
    // Replaces the 7 coins that an ordinary vehicle pays in this fixture, so the balance should go
    // from 100 to 125.
    coin->Init(25);
    GameObject& through = engine().CreateObject("Player Body");
    through.setTag("Player");
    // Six behind the coin at 6 units a second, the body reaches its centre after about 60 frames,
    // and the remaining 30 carry it beyond.
    through.transform().setPosition(coin->transform().position() + Vector3{0, 0, -6});
    auto& body = through.AddComponent<Rigidbody>();
    body.setUseGravity(false);
    through.AddComponent<BoxCollider>().setSize({1.8f, 1, 4});
    body.setVelocity({0, 0, 6});
    Frames(90);  // through the coin and out again
    EXPECT_GT(through.transform().position().z, coin->transform().position().z + 3);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 125);
    EXPECT_EQ(score->currentCoins, 25);
    EXPECT_EQ(score->currentScoreText->text, "25");
    // Collecting hides the coin and switches Money off, while the amount starts its animation. The
    // way back then has to leave the balance alone.
    EXPECT_FALSE(coin->money->activeSelf());
    EXPECT_FALSE(coin->enabled());
    EXPECT_TRUE(coin->GetComponentInChildren<ScoreAnimation>()->enabled());
    body.setVelocity({0, 0, -6});
    Frames(90);  // back through it
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 125);
}

TEST_F(HealthTest, TheBalanceHoldsAtTheLargestInt) {
    // An ordinary vehicle's coin is worth 7 here, which brings the balance exactly to 2147483647,
    // the largest 32-bit int.
    prefs.SetInt("TotalCoins", 2147483640);
    Build();
    Take().ChangeHealth(-100);
    Money* coin = engine().FindObjectOfType<Money>();
    Collider& car = engine().CreateObject("Car Collider").AddComponent<BoxCollider>();
    car.gameObject().setTag("Player");
    coin->OnTriggerEnter(car);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 2147483647);
}

struct DrawCase {
    float draw;
    int id;
};

class RandomNumberTest : public GameTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(RandomNumberTest, WeightsTenZeroTwenty) {
    const std::vector<RandomLoot::RandomData> loots{{0, 10}, {1, 0}, {2, 20}};
    random.PushFloat(GetParam().draw);
    EXPECT_EQ(RandomLoot::RandomNumber(random, loots), GetParam().id);
    EXPECT_TRUE(randomFailures.empty());
}

// The weights add up to 30. Draws from 0 up to and including 10 fall to id 0 and those above 10 to
// id 2; id 1 weighs nothing, so its stretch is empty and the draw at its boundary goes to the
// entry before it.
INSTANTIATE_TEST_SUITE_P(Draws, RandomNumberTest,
                         ::testing::Values(DrawCase{0, 0}, DrawCase{5, 0}, DrawCase{10, 0},
                                           DrawCase{10.01f, 2}, DrawCase{30, 2}),
                         [](const auto& info) {
                             return "Draw" + testing_names::Number(info.param.draw);
                         });

TEST(RandomLoot, NothingToChooseGivesMinusOne) {
    XoshiroRandom random(3);
    // An empty list and a list of zero weights both give -1, which none of the ids used here can
    // be mistaken for. With a single weighted entry the result is 5 without any scripted draw.
    EXPECT_EQ(RandomLoot::RandomNumber(random, {}), -1);
    EXPECT_EQ(RandomLoot::RandomNumber(random, {{4, 0}, {5, 0}}), -1);
    EXPECT_EQ(RandomLoot::RandomNumber(random, {{4, 0}, {5, 2}}), 5);
}

}  // namespace
}  // namespace lf::test

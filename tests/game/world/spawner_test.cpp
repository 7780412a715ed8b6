// The level manager's spawning side and its creation step, and the spawn point.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/combat/player_shooting.h"
#include "game/support/game_test.h"
#include "game/world/level_manager.h"
#include "game/world/object_pooler.h"
#include "game/world/spawn_point.h"
#include "game/world/traffic_car.h"
#include "platform/physics.h"
#include "platform/stats.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {
namespace {

using Cars = BanditParams::Cars;

// Drives the level manager by moving a bare player car along z one frame at a time, then compares
// vehicles, counters, figures and pool queues with worked-out values. Scripted tests queue the
// random numbers beforehand in the order the manager draws them, so a changed draw order breaks
// them as surely as a changed rule. Build or a derived fixture's own builder has to run first,
// because it replaces the scene and refreshes the pointers the helpers share. The derived fixtures
// use smaller scenes for level start-up and for the spawn point that creates the player's car.
constexpr std::array<float, 4> kLaneX{-5.25f, -1.75f, 1.75f, 5.25f};

class SpawnerTest : public test::GameTest {
  protected:
    SpawnerTest() {
        for (const char* name : {"Vehicle", "BossA", "BossB", "BossC", "PlayerA", "PlayerB"})
            rt().resources().RegisterPrefab(name, [](GameObject&) {});
        // A bandit with its gunner, which holds the spawner's bandit slot.
        rt().resources().RegisterPrefab("Armed Bandit", [](GameObject& o) {
            GameObject& gunner = o.engine().CreateObject("Gunner", &o.transform());
            gunner.AddComponent<PlayerShooting>().bandit = true;
        });
        // Traffic that drives itself and a broken-down van: bodies that keep the speed given.
        for (bool drives : {true, false})
            rt().resources().RegisterPrefab(drives ? "Driven" : "Standing",
                                            [drives](GameObject& o) {
                                                Rigidbody& body = o.AddComponent<Rigidbody>();
                                                body.setUseGravity(false);
                                                body.setDrag(0);
                                                o.AddComponent<TrafficCar>().isActive = drives;
                                            });
    }

    // Pools, the manager with its tags and bosses, four lane anchors and a bare player car at
    // z = 0. Rows are adjusted through `row` before the scene starts.
    void Build(int rows = 3) {
        rt().stats().Clear();  // each scene's figures on their own
        BanditParams& p = UseParams(test::MakeParams(rows));
        params = &p;
        Scene([this](Engine& e) {
            GameObject& pools = e.CreateObject("Pools");
            pooler = &pools.AddComponent<ObjectPooler>();
            pooler->poolTransform = pools.transform();
            const Prefab* vehicle = rt().resources().LoadPrefab("Vehicle");
            for (const char* tag : {"Car1", "Car2", "Bus1"})
                pooler->pools.push_back({vehicle, tag, 2});
            if (vanAsCar2) {
                pooler->pools[0].prefab = rt().resources().LoadPrefab("Driven");
                pooler->pools[1].prefab = rt().resources().LoadPrefab("Standing");
            }
            pooler->pools.push_back(
                {armedBandits ? rt().resources().LoadPrefab("Armed Bandit") : vehicle, "Bandit",
                 2});
            manager = &e.CreateObject("Level").AddComponent<LevelManager>();
            manager->cars = {"Car1", "Car2"};
            manager->bus = {"Bus1"};
            manager->bandit = "Bandit";
            for (const char* boss : {"BossA", "BossB", "BossC"})
                manager->bosses.push_back(rt().resources().LoadPrefab(boss));
            player = &e.CreateObject("Player");
        });
        std::vector<Ref<Transform>> lanes;
        for (float x : kLaneX) {
            GameObject& lane = engine().CreateObject("Lane");
            lane.transform().setPosition({x, 0.5f, 0});
            lanes.push_back(lane.transform());
        }
        GameObject& boss = engine().CreateObject("BossAnchor");
        boss.transform().setPosition({0, 1, 7});
        manager->InitPointSpawn(lanes, boss.transform());
        manager->InitZ(player->transform());
    }
    BanditParams::LevelData& Row() { return params->levels[0]; }

    // One frame runs per move, so a long jump still gives a single tick. Tests that need several
    // ticks have to call this once for each.
    void MoveCar(float z) {
        player->transform().setPosition({0, 0, z});
        Frames(1);
    }
    // One tick's pattern: group draw r, pattern index, then one lane offset per vehicle.
    void ScriptPattern(int r, int pattern, std::vector<int> offsets = {}) {
        // The pattern index is drawn even for the empty group, which is why ticks that place
        // nothing still script two numbers. Vehicle draws are not included: the caller pushes them
        // afterwards, as the manager draws the offsets of all lanes before it picks a vehicle.
        random.PushInts({r, pattern});
        for (int k : offsets) random.PushInt(k);
    }
    // A tick that places one vehicle in lane 0 at offset 0.
    void ScriptSingle() { ScriptPattern(20, 0, {0}); }
    // Checks both directions: pending numbers mean the code drew less than scripted, and a
    // recorded failure means a draw the script could not serve. The front() call is evaluated when
    // the check fails, so the list has an entry by then.
    void ExpectScriptUsed() {
        EXPECT_EQ(random.pendingInts(), 0u);
        EXPECT_TRUE(randomFailures.empty()) << randomFailures.front();
    }
    std::vector<std::string> Tags() {
        std::vector<std::string> tags;
        for (const auto& c : manager->carsInScene) tags.emplace_back(c.carTag);
        return tags;
    }
    // The tag must belong to a pool set up in Build, because the result of find is used without a
    // check.
    std::size_t Queued(const char* tag) {
        return pooler->poolDictionaty.find(tag)->second.queue.size();
    }
    // Adds up the figures whose key begins with "spawned."; rfind with position 0 is a prefix
    // test. These figures must hold doubles, or std::get throws.
    double Spawned() {
        double n = 0;
        for (const auto& [key, value] : rt().stats().values())
            if (key.rfind("spawned.", 0) == 0) n += std::get<double>(value);
        return n;
    }

    bool armedBandits = false;  // the bandit pool's copies carry a gunner
    bool vanAsCar2 = false;     // Car1 drives itself, Car2 is a van that stands
    BanditParams* params = nullptr;
    ObjectPooler* pooler = nullptr;
    LevelManager* manager = nullptr;
    GameObject* player = nullptr;
};

// ---------------------------------------------------------------------------- ticks and boss

TEST_F(SpawnerTest, TicksNeedMoreThanTheStepAndDoNotCarryTheRest) {
    Build();
    manager->bossSpawn = true;  // boss mode counts ticks without drawing anything
    struct Step {
        float z;
        int ticks;
    };
    // Each distance is measured from the last tick, not from a multiple of 10. After the tick at
    // 10.5, the car at 20.5 has gone exactly 10 and gets none, while 20.75 does. The jump of 25 to
    // 45.75 gives one tick and drops the surplus, so 55.75 is again exactly 10 on.
    const Step steps[] = {{10, 0}, {10.5f, 1}, {20.5f, 1}, {20.75f, 2}, {45.75f, 3}, {55.75f, 3}};
    for (Step s : steps) {
        MoveCar(s.z);
        EXPECT_EQ(manager->counterBoss, s.ticks) << s.z;
    }
    EXPECT_FLOAT_EQ(manager->disZ, 45.75f);
    EXPECT_FALSE(manager->bossCreated);
    ExpectScriptUsed();
}

TEST_F(SpawnerTest, BossComesOnTheFourthTickOfBossModeAtTheSpawnDistance) {
    struct Case {
        Cars car;
        int draw;  // scripted pick for Random, -1 otherwise
        const char* boss;
    };
    // A fixed car type maps to one boss and takes no draw, so -1 leaves the script empty. Random
    // draws an index into the boss list: 2 gives BossC and 0 gives BossA.
    const Case cases[] = {{Cars::Gelic, -1, "BossA(Clone)"},
                          {Cars::RR, -1, "BossB(Clone)"},
                          {Cars::BMW, -1, "BossC(Clone)"},
                          {Cars::Random, 2, "BossC(Clone)"},
                          {Cars::Random, 0, "BossA(Clone)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boss);
        Build();
        Row().car = c.car;
        manager->bossSpawn = true;
        if (c.draw >= 0) random.PushInt(c.draw);
        // Steps of 10.5 are just over the tick distance, so the car at 10.5, 21 and 31.5 makes
        // three ticks and the boss must still be absent.
        for (int tick = 1; tick <= 3; ++tick) MoveCar(10.5f * static_cast<float>(tick));
        EXPECT_FALSE(manager->bossCreated);
        EXPECT_EQ(rt().Find(c.boss), nullptr);
        MoveCar(42);
        EXPECT_TRUE(manager->bossCreated);
        GameObject* boss = rt().Find(c.boss);
        ASSERT_NE(boss, nullptr);
        // The anchor's z of 7 is added to the car's 42 and the spawn distance of 40, giving 89; x
        // and y come from the anchor unchanged.
        ExpectNear(boss->transform().position(), {0, 1, 7 + 42 + 40});
        // Moves of 18 and 20 would each make a tick, so this also shows that ticks after the
        // boss's arrival place no vehicles and draw no numbers.
        MoveCar(60);
        MoveCar(80);
        EXPECT_TRUE(manager->carsInScene.empty());  // no vehicle in boss mode
        ExpectScriptUsed();
    }
}

// ---------------------------------------------------------------------------- patterns

TEST_F(SpawnerTest, PatternGroupsByTheDrawAndLanePositionsAhead) {
    struct Case {
        int r;
        std::size_t vehicles;
    };
    // Pairs on either side of each border fix the groups: 0 to 14 places nothing, 15 to 44 one
    // vehicle, 45 to 79 two and 80 to 99 three.
    const Case cases[] = {{0, 0}, {14, 0}, {15, 1}, {44, 1}, {45, 2}, {79, 2}, {80, 3}, {99, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        Build();
        ScriptPattern(c.r, 0, std::vector<int>(c.vehicles, 0));
        for (std::size_t i = 0; i < c.vehicles; ++i) random.PushInt(0);  // Car1 each time
        MoveCar(10.5f);
        EXPECT_EQ(manager->carsInScene.size(), c.vehicles);
        // Each ordinary vehicle adds 6 to the build-up, even here where no bandit number is drawn:
        // three vehicles give 18.
        EXPECT_EQ(manager->banditChance, 6 * static_cast<int>(c.vehicles));  // "0000": none
        ExpectScriptUsed();
    }
}

TEST_F(SpawnerTest, PatternLanesGetTheirAnchorAheadWithAnOffsetEach) {
    Build();
    // Offsets -10 and 9 are the two ends of the range. They go to the filled lanes from left to
    // right, so lane 0 lands at 10.5 + 40 - 10 = 40.5 and lane 2 at 59.5.
    ScriptPattern(50, 1, {-10, 9});  // group 2, "1010"
    random.PushInts({0, 1});         // Car1, Car2
    MoveCar(10.5f);
    ASSERT_EQ(manager->carsInScene.size(), 2u);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"Car1", "Car2"}));
    ExpectNear(manager->carsInScene[0].carTrans->position(), {-5.25f, 0.5f, 10.5f + 40 - 10});
    ExpectNear(manager->carsInScene[1].carTrans->position(), {1.75f, 0.5f, 10.5f + 40 + 9});
    EXPECT_EQ(manager->counterCar, 2);
    EXPECT_EQ(rt().stats().Number("spawned.Car1"), 1);
    EXPECT_EQ(rt().stats().Number("spawned.Car2"), 1);
    ExpectScriptUsed();
}

// Many seeded ticks: group shares, even lane use and the offsets' range.
TEST_F(SpawnerTest, GroupFrequenciesOverManyTicks) {
    Build();
    constexpr int kTicks = 12000;
    std::array<int, 4> groups{};
    std::array<int, 4> lanes{};
    int lowest = 0, highest = 0;
    float z = 0;
    for (int t = 0; t < kTicks; ++t) {
        // The count comes from the spawn figures, because carsInScene also shrinks in the same
        // frame when old vehicles are recycled, so its change in size would be too low.
        const double before = Spawned();
        // In the worst case the last tick's vehicle was offset by 9 and the new one by -10,
        // leaving 26.5 - 19 = 7.5 between them, just over the 7 that keeps a spot clear.
        z += 26.5f;  // far enough that no spot is still taken by the last tick's vehicles
        MoveCar(z);
        const auto placed = static_cast<std::size_t>(Spawned() - before);
        // Stops the test before a larger count could index past the end of groups.
        ASSERT_LE(placed, 3u);
        ++groups[placed];
        const auto& on = manager->carsInScene;
        // New vehicles are appended, so the last placed entries are the ones from this tick.
        for (std::size_t i = on.size() - placed; i < on.size(); ++i) {
            const Vector3 p = on[i].carTrans->position();
            for (std::size_t lane = 0; lane < 4; ++lane)
                if (std::fabs(p.x - kLaneX[lane]) < 1e-3f) ++lanes[lane];
            const int k = static_cast<int>(std::lround(p.z - (z + 40)));
            lowest = std::min(lowest, k);
            highest = std::max(highest, k);
        }
    }
    // The shares follow from the width of the draw ranges: 15, 30, 35 and 20 out of 100. For the
    // widest spread, 0.35, one standard deviation over 12000 ticks is about 0.0044, so 0.022 is
    // five of them.
    const double expected[] = {0.15, 0.30, 0.35, 0.20};
    for (std::size_t g = 0; g < 4; ++g)  // about five standard deviations
        EXPECT_NEAR(groups[g] / double(kTicks), expected[g], 0.022) << g;
    // Total vehicles divided by four lanes. At the expected shares that is 1.6 per tick, about
    // 19200 in all and 4800 per lane.
    const double perLane = (groups[1] + 2.0 * groups[2] + 3.0 * groups[3]) / 4;
    for (int n : lanes) EXPECT_NEAR(n / perLane, 1, 0.05);
    EXPECT_EQ(lowest, -10);
    EXPECT_EQ(highest, 9);
    EXPECT_LE(rt().stats().Number("pool_max.Car1"), 20);  // recycling keeps the pools small
}

TEST_F(SpawnerTest, ALaneWhoseSpotIsTakenGetsNothing) {
    struct Case {
        Vector3 blocker;  // where the first car stands when the second tick places lanes 0 and 1
        bool lane0Taken;
    };
    // The second tick's spots are at z = 62.5 (the car at 22.5 plus 40) in lanes 0 and 1.
    const Case cases[] = {
        {{kLaneX[0], 0.5f, 69.4f}, true},       // 6.9 ahead of the spot: inside a bus's length
        {{kLaneX[0], 0.5f, 55.6f}, true},       // 6.9 behind it
        {{kLaneX[0], 0.5f, 69.5f}, false},      // 7 ahead: clear
        {{kLaneX[0] - 2, 0.5f, 62.5f}, false},  // half a lane aside
        {{kLaneX[0] - 1.9f, 0.5f, 62.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocker.z + c.blocker.x);
        Build();
        ScriptSingle();
        random.PushInt(0);
        MoveCar(12);
        manager->carsInScene.at(0).carTrans->setPosition(c.blocker);
        ScriptPattern(50, 0, {0, 0});  // "1100"
        random.PushInt(0);
        if (!c.lane0Taken) random.PushInt(0);
        MoveCar(22.5f);
        ExpectScriptUsed();
        const auto& on = manager->carsInScene;
        ASSERT_EQ(on.size(), c.lane0Taken ? 2u : 3u);
        EXPECT_FLOAT_EQ(on.back().carTrans->position().x, kLaneX[1]);
    }
}

// Where a standing van goes: not where a car of its lane would run into it before the player's
// car (at 30 a second) gets there, and no car starts in the 30 units behind one.
TEST_F(SpawnerTest, AStandingVanIsKeptOutOfTheWayOfItsLanesTraffic) {
    struct Case {
        const char* what;
        bool vanFirst;  // the first tick places the van, the second a car; else the reverse
        Vector3 other;  // where the first tick's vehicle is moved before the second tick
        float speed;    // and its speed along the road
        bool secondPlaced;
    };
    // The second tick comes with the car a little past 22.5 and places lane 0 40 further on.
    const Case cases[] = {
        {"a car 22.5 behind at 15 would reach the van first",
         false,
         {kLaneX[0], 0.5f, 40},
         15,
         false},
        {"a car 22.5 behind at 5 gets there after the player",
         false,
         {kLaneX[0], 0.5f, 40},
         5,
         true},
        {"a car in the next lane", false, {kLaneX[1], 0.5f, 40}, 15, true},
        {"a car behind the player", false, {kLaneX[0], 0.5f, 20}, 15, true},
        {"a car 17.5 behind a van", true, {kLaneX[0], 0.5f, 80}, 0, false},
        {"a car 32.5 behind a van", true, {kLaneX[0], 0.5f, 95}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vanAsCar2 = true;
        Build();
        Rigidbody& carBody = player->AddComponent<Rigidbody>();
        carBody.setUseGravity(false);
        carBody.setDrag(0);
        ScriptSingle();
        random.PushInt(c.vanFirst ? 1 : 0);
        MoveCar(12);
        carBody.setVelocity({0, 0, 30});
        ASSERT_EQ(manager->carsInScene.size(), 1u);
        Transform& first = *manager->carsInScene[0].carTrans;
        first.setPosition(c.other);
        first.gameObject().GetComponent<Rigidbody>()->setVelocity({0, 0, c.speed});
        ScriptSingle();
        if (!c.vanFirst)
            random.PushInt(1);
        else if (c.secondPlaced)
            random.PushInt(0);
        MoveCar(22.5f);
        ExpectScriptUsed();
        EXPECT_GT(manager->disZ, 22.0f);  // the second tick came (the car moves on in its frame)
        EXPECT_EQ(manager->carsInScene.size(), c.secondPlaced ? 2u : 1u);
        // A van that may not stay is back in its pool at once and counts as nothing spawned.
        EXPECT_EQ(Queued("Car2"), c.vanFirst || c.secondPlaced ? 1u : 2u);
        EXPECT_EQ(Spawned(), c.secondPlaced ? 2 : 1);
    }
}

// ---------------------------------------------------------------------------- buses, bandits

TEST_F(SpawnerTest, BusRules) {
    Build();
    Row().busSpawn = true;
    struct Tick {
        int d;     // -1: no d may be drawn
        int pick;  // index into cars or bus
        const char* tag;
    };
    // The pick is an index into cars or into bus depending on the outcome, and it is drawn even
    // though bus has one entry. When d is drawn it comes before the pick.
    const Tick ticks[] = {
        {-1, 0, "Car1"},  // busSpawn starts false: the first is always a car
        {0, 0, "Bus1"},   // d = 0
        {-1, 1, "Car2"},  // never two buses in a row
        {3, 0, "Car1"},   // counterCar 2
        {4, 0, "Car1"},   // counterCar 3
        {2, 0, "Bus1"},   // counterCar 4: certain
        {-1, 0, "Car1"},
    };
    std::vector<std::string> expected;
    float z = 0;
    for (const Tick& t : ticks) {
        ScriptSingle();
        if (t.d >= 0) random.PushInt(t.d);
        random.PushInt(t.pick);
        MoveCar(z += 10.5f);
        expected.emplace_back(t.tag);
    }
    EXPECT_EQ(Tags(), expected);
    // Buses leave counterCar alone and do not reset it: seven ticks with two buses leave five
    // cars.
    EXPECT_EQ(manager->counterCar, 5);
    ExpectScriptUsed();
}

TEST_F(SpawnerTest, RowWithoutBusesNeverDrawsD) {
    Build();
    Row().busSpawn = false;
    float z = 0;
    for (int i = 0; i < 6; ++i) {
        ScriptSingle();
        // A stray draw of d would use up this 1 and leave the vehicle pick without a number, so
        // the script check would fail.
        random.PushInt(1);
        MoveCar(z += 10.5f);
    }
    EXPECT_EQ(Tags(), std::vector<std::string>(6, "Car2"));
    ExpectScriptUsed();
}

TEST_F(SpawnerTest, BanditBuildUpNeedsTheChanceToReachTheDraw) {
    struct Case {
        int c;
        int ordinaryBefore;  // 6 per ordinary vehicle until banditChance >= c
    };
    // The build-up grows in steps of 6, so 60 is reached after 10 vehicles. A draw of 61 has to
    // wait for the eleventh, at 66, and 99 for the seventeenth, at 102.
    for (Case cs : {Case{60, 10}, Case{61, 11}, Case{99, 17}}) {
        SCOPED_TRACE(cs.c);
        Build();
        Row().banditsValue = 1;
        float z = 0;
        for (int i = 0; i < cs.ordinaryBefore; ++i) {
            ScriptSingle();
            // The bandit number is drawn before the vehicle pick. Once it succeeds no pick
            // follows, which is why the bandit's tick scripts cs.c alone.
            random.PushInts({cs.c, 0});
            MoveCar(z += 10.5f);
        }
        EXPECT_EQ(manager->counterBandit, 0);
        ScriptSingle();
        random.PushInt(cs.c);
        MoveCar(z += 10.5f);
        EXPECT_EQ(manager->counterBandit, 1);
        EXPECT_EQ(Tags().back(), "Bandit");
        // A bandit costs 100 of the build-up, which may go below zero: 60 becomes -40, 66 becomes
        // -34 and 102 becomes 2.
        EXPECT_EQ(manager->banditChance, 6 * cs.ordinaryBefore - 100);
        ScriptSingle();  // the cap is reached: no c is drawn
        random.PushInt(0);
        MoveCar(z += 10.5f);
        EXPECT_EQ(Tags().back(), "Car1");
        EXPECT_EQ(manager->banditChance, 6 * cs.ordinaryBefore - 94);
        EXPECT_EQ(rt().stats().Number("spawned.Bandit"), 1);
        ExpectScriptUsed();
    }
}

// ---------------------------------------------------------------------------- recycling

TEST_F(SpawnerTest, VehiclesMoreThanThirtyBehindGoBackToTheirPool) {
    Build();
    ScriptSingle();
    random.PushInt(0);
    MoveCar(12);  // Car1 at z = 52
    GameObject& car = manager->carsInScene.at(0).carTrans->gameObject();
    EXPECT_EQ(Queued("Car1"), 1u);
    ScriptPattern(0, 0);
    MoveCar(82);  // exactly 30 behind: stays
    EXPECT_TRUE(car.activeSelf());
    EXPECT_EQ(manager->carsInScene.size(), 1u);
    // This move of 0.5 makes no tick and draws nothing, so recycling has to work on every frame
    // rather than on ticks.
    MoveCar(82.5f);
    EXPECT_FALSE(car.activeSelf());
    EXPECT_EQ(Queued("Car1"), 2u);
    EXPECT_TRUE(manager->carsInScene.empty());
    ExpectScriptUsed();
}

TEST_F(SpawnerTest, VehiclesThatLeftTheRoadGoBackToTheirPool) {
    // The lane anchors stand at y = 0.5, so the road's surface is taken there.
    const float kNoEnd = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vector3 at;
        float roadEnd;
        bool givenBack;
    };
    // A vehicle goes back when it is more than 5 below the surface or past the road's end; being
    // exactly on either limit keeps it. With the surface at 0.5 the lower limit is -4.5. Until
    // RoadEndsAt is called there is no far limit, so z = 5000 stays.
    const Case cases[] = {
        {"on the road", {-5, 0.5f, 60}, 300, false},
        {"in the air after a crash", {-5, 6, 60}, 300, false},
        {"5 below the surface", {-5, -4.5f, 60}, 300, false},
        {"fallen through", {-5, -4.6f, 60}, 300, true},
        {"far below, far behind the end", {-5, -500, 60}, kNoEnd, true},
        {"at the road's end", {-5, 0.5f, 300}, 300, false},
        {"beyond the road's end", {-5, 0.5f, 300.5f}, 300, true},
        {"far ahead before the road reports", {-5, 0.5f, 5000}, kNoEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        if (c.roadEnd != kNoEnd) manager->RoadEndsAt(c.roadEnd);
        ScriptSingle();
        random.PushInt(0);
        MoveCar(12);
        ASSERT_EQ(manager->carsInScene.size(), 1u);
        GameObject& car = manager->carsInScene[0].carTrans->gameObject();
        car.transform().setPosition(c.at);
        Frames(1);  // no tick: the car has not moved on
        EXPECT_EQ(!car.activeSelf(), c.givenBack);
        EXPECT_EQ(manager->carsInScene.empty(), c.givenBack);
        EXPECT_EQ(Queued("Car1"), c.givenBack ? 2u : 1u);
        ExpectScriptUsed();
    }
}

// A bandit that leaves the road gives its slot back as it goes, once: without it the slots
// would run out and no bandit would ever come again to finish the wave.
TEST_F(SpawnerTest, ABanditThatLeftTheRoadGivesItsSlotBack) {
    armedBandits = true;
    Build();
    Row().banditsValue = 1;
    manager->banditChance = 100;
    ScriptSingle();
    random.PushInt(60);  // the draw the chance reaches
    MoveCar(10.5f);
    ASSERT_EQ(Tags(), std::vector<std::string>{"Bandit"});
    ASSERT_EQ(manager->counterBandit, 1);
    GameObject& bandit = manager->carsInScene[0].carTrans->gameObject();
    PlayerShooting* gun = bandit.GetComponentInChildren<PlayerShooting>();
    ASSERT_NE(gun, nullptr);
    bandit.transform().setPosition({-5, -10, 60});  // thrown off the road
    Frames(1);
    EXPECT_FALSE(bandit.activeSelf());
    EXPECT_EQ(manager->counterBandit, 0);
    EXPECT_TRUE(gun->checkD);
    gun->CheckDistance();  // falling behind later reports nothing more
    EXPECT_EQ(manager->counterBandit, 0);
    ExpectScriptUsed();
}

TEST_F(SpawnerTest, VehicleGivenBackInCombatIsNotGivenBackAgain) {
    Build();
    ScriptSingle();
    random.PushInt(0);
    MoveCar(12);
    GameObject& car = manager->carsInScene.at(0).carTrans->gameObject();
    pooler->ReturnInPool("Car1", car);  // destroyed by the gun
    ScriptPattern(0, 0);
    MoveCar(100);
    EXPECT_TRUE(manager->carsInScene.empty());
    // A second return would queue the same object twice and show 3 here. The two spawns below
    // would then be able to hand one object to two users.
    EXPECT_EQ(Queued("Car1"), 2u);
    GameObject* a = pooler->SpawnFromPool("Car1", {}, Quaternion::identity());
    GameObject* b = pooler->SpawnFromPool("Car1", {}, Quaternion::identity());
    EXPECT_NE(a, b);
}

TEST_F(SpawnerTest, VehicleHandedOutAgainIsNoLongerTrackedByItsOldEntry) {
    Build();
    ScriptSingle();
    random.PushInt(0);
    MoveCar(12);
    GameObject& car = manager->carsInScene.at(0).carTrans->gameObject();
    pooler->ReturnInPool("Car1", car);
    // The pool has two copies queued: the other one first, then this one.
    GameObject* other = pooler->SpawnFromPool("Car1", {0, 0, -500}, Quaternion::identity());
    GameObject* again = pooler->SpawnFromPool("Car1", {0, 0, -500}, Quaternion::identity());
    ASSERT_EQ(again, &car);
    ASSERT_NE(other, &car);
    ScriptPattern(0, 0);
    MoveCar(30);
    EXPECT_TRUE(car.activeSelf());  // far behind, but not ours any more
    EXPECT_TRUE(manager->carsInScene.empty());
}

// ---------------------------------------------------------------------------- figures, end

TEST_F(SpawnerTest, RunFiguresAndNothingAfterTheCarIsGone) {
    prefs.SetInt("CurrentLevel", 1);
    Build();
    // The stored level counts from 0 and the figure from 1, so a stored 1 is reported as 2.
    EXPECT_EQ(rt().stats().Number("level"), 2);
    ScriptPattern(0, 0);
    MoveCar(100);
    EXPECT_FLOAT_EQ(static_cast<float>(rt().stats().Number("distance")), 100);
    ExpectScriptUsed();
    Destroy(*player);
    Frames(1);
    const double spawned = Spawned();
    ScriptPattern(20, 0, {0});
    for (int i = 0; i < 5; ++i) Frames(1);
    // The three are the group draw, the pattern index and one offset. They are left over on
    // purpose, as a tick would have used them up.
    EXPECT_EQ(random.pendingInts(), 3u);  // no tick draws anything any more
    EXPECT_EQ(Spawned(), spawned);
}

// ---------------------------------------------------------------------------- creation

class LevelStartTest : public SpawnerTest {
  protected:
    void BuildWithInterface(int stored) {
        prefs.SetInt("CurrentLevel", stored);
        // The rows are filled in before the scene is built, because the manager sets its bars and
        // title from them while it starts.
        BanditParams& p = UseParams(test::MakeParams(3));
        p.levels[2].killForWin = 9;
        p.levels[2].doubleBoss = true;
        p.levels[1].killForWin = 5;
        Scene([this](Engine& e) {
            manager = &e.CreateObject("Level").AddComponent<LevelManager>();
            manager->valueToBoss = &Bar(e, "ToBoss", toBossHandle);
            manager->valueToWin = &Bar(e, "ToWin", toWinHandle);
            GameObject& title = e.CreateObject("Title");
            title.AddComponent<RectTransform>();
            manager->levelText = &title.AddComponent<Text>();
            kilometers = &e.CreateObject("Kilometers");
            manager->kilometers = kilometers;
        });
    }
    // The handle is passed back by reference so that tests can see which of the two bars shows its
    // marker.
    static Slider& Bar(Engine& e, const char* name, GameObject*& handle) {
        GameObject& bar = e.CreateObject(name);
        bar.AddComponent<RectTransform>();
        Slider& slider = bar.AddComponent<Slider>();
        handle = &e.CreateObject("Handle", &bar.transform());
        slider.handleRect = &handle->AddComponent<RectTransform>();
        slider.setInteractable(false);
        return slider;
    }

    GameObject* toBossHandle = nullptr;
    GameObject* toWinHandle = nullptr;
    GameObject* kilometers = nullptr;
};

TEST_F(LevelStartTest, LevelTitleEventBarsAndTimeScale) {
    struct Case {
        int stored;
        const char* event;
        const char* title;
        bool kilometresShown;
        float killsToBoss;
        double levelFigure;
    };
    // A stored level past the last row means free ride: it keeps its own event, title and figure,
    // here 3 + 1 = 4, but plays with row 2. The boss bar takes whole kills, so 9 over two bosses
    // is 4.
    const Case cases[] = {
        {0, "Level_1_Start", "Level 1", false, 3, 1},
        {1, "Level_2_Start", "Level 2", false, 5, 2},
        {2, "Level_3_Start", "Level 3", false, 4, 3},           // 9 kills over two bosses: 4 each
        {3, "Level_Free_Ride_Start", "FREE RIDE", true, 4, 4},  // the last row's tuning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        analytics.events.clear();
        // Puts the scale back to 1, so the 2 expected below has to come from this start and not
        // from the previous case.
        rt().time().setTimeScale(1);
        BuildWithInterface(c.stored);
        EXPECT_FLOAT_EQ(rt().time().timeScale(), 2);
        EXPECT_EQ(analytics.events, std::vector<std::string>{c.event});
        EXPECT_EQ(manager->levelText->text, c.title);
        EXPECT_EQ(kilometers->activeSelf(), c.kilometresShown);
        EXPECT_FLOAT_EQ(manager->valueToBoss->maxValue(), c.killsToBoss);
        EXPECT_FLOAT_EQ(manager->valueToBoss->value(), 0);
        EXPECT_TRUE(toBossHandle->activeSelf());
        EXPECT_FALSE(toWinHandle->activeSelf());
        EXPECT_EQ(rt().stats().Number("level"), c.levelFigure);
        EXPECT_EQ(manager->level, std::min(c.stored, 2));
    }
}

TEST_F(LevelStartTest, RepeatStartsAFreshWaveAndToWinFillsTheBossBar) {
    BuildWithInterface(2);
    manager->ToWin(0.25f);
    EXPECT_FLOAT_EQ(manager->valueToWin->normalizedValue(), 0.25f);
    // Every field gets a value other than its fresh one, so a reset that is left out shows up. Two
    // of them, banditChance and counterCar, must survive.
    manager->bossCreated = true;
    manager->stop = true;
    manager->counterBoss = 3;
    manager->bossSpawn = true;
    manager->counterBandit = 2;
    manager->counterDestroy = 4;
    manager->banditChance = 40;
    manager->counterCar = 9;
    toBossHandle->SetActive(false);
    toWinHandle->SetActive(true);
    manager->Repeat();
    EXPECT_FALSE(manager->bossCreated);
    EXPECT_FALSE(manager->stop);
    EXPECT_EQ(manager->counterBoss, 0);
    EXPECT_FALSE(manager->bossSpawn);
    EXPECT_EQ(manager->counterBandit, 0);
    EXPECT_EQ(manager->counterDestroy, 0);
    EXPECT_EQ(manager->banditChance, 40);  // the build-up carries over
    EXPECT_EQ(manager->counterCar, 9);
    EXPECT_FLOAT_EQ(manager->valueToWin->value(), 0);
    EXPECT_FLOAT_EQ(manager->valueToBoss->maxValue(), 4);
    EXPECT_TRUE(toBossHandle->activeSelf());
    EXPECT_FALSE(toWinHandle->activeSelf());
}

// ---------------------------------------------------------------------------- spawn point

class SpawnPointTest : public SpawnerTest {
  protected:
    // The level manager is created but gets no player from the test, so what it holds afterwards
    // was registered by the spawn point.
    Transform* Spawn(int storedCar) {
        prefs.SetInt("CarID", storedCar);
        UseParams();
        Scene([this](Engine& e) {
            manager = &e.CreateObject("Level").AddComponent<LevelManager>();
            GameObject& at = e.CreateObject("Start");
            at.transform().setPosition({1, 0.5f, 5});
            at.transform().setRotation(Quaternion::Euler(0, 10, 0));
            point = &at.AddComponent<SpawnPoint>();
            point->cars = {rt().resources().LoadPrefab("PlayerA"),
                           rt().resources().LoadPrefab("PlayerB")};
        });
        return point->player.get();
    }
    SpawnPoint* point = nullptr;
};

TEST_F(SpawnPointTest, CreatesTheStoredCarAndRegistersIt) {
    struct Case {
        int stored;
        const char* name;
        bool warned;
    };
    // The stored number is an index into the two cars. Both 5 and -1 are out of range and fall
    // back to the first car with a warning, whereas 0 picks the same car without one.
    for (Case c : {Case{1, "PlayerB(Clone)", false}, Case{0, "PlayerA(Clone)", false},
                   Case{5, "PlayerA(Clone)", true}, Case{-1, "PlayerA(Clone)", true}}) {
        SCOPED_TRACE(c.stored);
        log.Clear();
        Transform* car = Spawn(c.stored);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->gameObject().name(), c.name);
        ExpectNear(car->position(), {1, 0.5f, 5});
        EXPECT_EQ(manager->player.get(), car);
        // The manager starts measuring from the car's own z of 5, so the first tick is due beyond
        // 15 and not beyond 10.
        EXPECT_FLOAT_EQ(manager->disZ, 5);
        EXPECT_EQ(SpawnPoint::Instance(engine()), point);
        EXPECT_EQ(log.Contains("stored car", LogLevel::Warning), c.warned);
    }
}

}  // namespace
}  // namespace lf

// The run's world logic in steady play: the spawner's ticks, pooled vehicles taken and given
// back, traffic pushing itself, on the physics world. Reports heap allocations per frame (the
// goal is 0 once the pools have reached their size) and the cost of a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/runtime.h"
#include "game/core/bandit_params.h"
#include "game/world/level_manager.h"
#include "game/world/object_pooler.h"
#include "game/world/traffic_car.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "support/headless_game.h"

namespace lf {
namespace {

// The headless harness with a tuning asset and a vehicle template of its own.
struct SpawnerWorld : test::HeadlessGame<> {
    GameObject* player = nullptr;

    static test::HeadlessOptions Options() {
        test::HeadlessOptions o;
        o.game = false;
        o.logLevel = LogLevel::Warning;
        return o;
    }

    SpawnerWorld() : HeadlessGame(7, Options()) {
        RegisterTuning();
        rt().resources().RegisterPrefab("Vehicle", [](GameObject& root) {
            Rigidbody& body = root.AddComponent<Rigidbody>();
            body.setUseGravity(false);
            root.AddComponent<BoxCollider>().setSize({2, 1.5f, 4.5f});
            TrafficCar& car = root.AddComponent<TrafficCar>();
            car.moveSpeed = 20;
            car.isActive = true;
        });
        rt().scenes().AddToBuild("Bench", [this](Engine& e) { Build(e); });
        rt().StartScene("Bench");
        std::vector<Ref<Transform>> lanes;
        for (float x : {-5.25f, -1.75f, 1.75f, 5.25f}) {
            GameObject& lane = rt().CreateObject("Lane");
            lane.transform().setPosition({x, 0.8f, 0});
            lanes.push_back(lane.transform());
        }
        LevelManager::Instance(rt())->InitPointSpawn(lanes, lanes[1]);
        LevelManager::Instance(rt())->InitZ(player->transform());
    }

    void RegisterTuning() {
        auto p = std::make_shared<BanditParams>();
        BanditParams::LevelData row;
        row.killForWin = 5;
        row.banditsValue = 3;
        row.busSpawn = true;
        p->levels.push_back(row);
        rt().resources().Register<BanditParams>("BanditParams", std::move(p));
    }

    void Build(Engine& e) {
        GameObject& pools = e.CreateObject("Pools");
        ObjectPooler& pooler = pools.AddComponent<ObjectPooler>();
        pooler.poolTransform = pools.transform();
        const Prefab* vehicle = rt().resources().LoadPrefab("Vehicle");
        for (const char* tag : {"Car1", "Car2", "Car3", "Bus1", "Bandit"})
            pooler.pools.push_back({vehicle, tag, 4});
        LevelManager& manager = e.CreateObject("Level").AddComponent<LevelManager>();
        manager.cars = {"Car1", "Car2", "Car3"};
        manager.bus = {"Bus1"};
        manager.bandit = "Bandit";
        player = &e.CreateObject("Player");
    }

    double CopiesMade() {
        double n = 0;
        for (const auto& [key, value] : rt().stats().values())
            if (key.rfind("pool_max.", 0) == 0) n += std::get<double>(value);
        return n;
    }

    // The player drives at 30 units per second of game time (time scale 2).
    void Frame() {
        Vector3 p = player->transform().position();
        p.z += 1;
        player->transform().setPosition(p);
        Frames();
    }
};

void BM_SpawnerSteadyFrame(benchmark::State& state) {
    SpawnerWorld world;
    for (int i = 0; i < 3000; ++i) world.Frame();  // let the pools reach their size
    const double madeBefore = world.CopiesMade();
    std::uint64_t frames = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    // Pools still grow now and then, when the random lanes reach a new peak of vehicles in use.
    state.counters["copies_made"] = world.CopiesMade() - madeBefore;
    state.counters["vehicles_on_road"] =
        static_cast<double>(LevelManager::Instance(world.rt())->carsInScene.size());
}
BENCHMARK(BM_SpawnerSteadyFrame);

}  // namespace
}  // namespace lf

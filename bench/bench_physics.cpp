// One fixed step of a busy level: the player car on four wheels, moving vehicles, 40 static
// road and wall boxes, 20 trigger volumes and 30 aim rays per step.
//
// BM_BusyStep_Engine/N is the engine's whole step (transform sync, Bullet's step, event
// dispatch, the rays); BM_BusyStep_BareBullet/N is Bullet's own step of an identical world,
// built the same way and run from the same start, without the rays. The yardstick for the
// engine's step is BM_BusyStep_PlainBullet/N (bench_bullet_reference.cpp): the same world and
// rays in a program of Bullet alone. BM_PoolCycle hides and shows one vehicle
// around two steps, as the pools do; BM_PhysicsObjectCycle makes a car and destroys it, around
// two steps of a bare road; BM_PhysicsWorldCreate makes a world. Counters: heap allocations per
// step through operator new ("allocs") and Bullet allocations that reached the heap
// ("bullet_allocs").

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"
#include "platform/resources.h"

namespace lf {
namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 50;
constexpr int kRays = 30;
constexpr std::uint32_t kGunMask = (1u << 0) | (1u << 9);

// Counts what reaches the vehicles, so that event delivery does real calls.
class Bumps : public Component {
  public:
    void OnCollisionEnter(const Collision&) override { ++collisions; }
    void OnTriggerEnter(Collider&) override { ++triggers; }
    int collisions = 0;
    int triggers = 0;
};

class BusyLevel {
  public:
    explicit BusyLevel(int vehicles) {
        RuntimeServices services;
        services.headless = true;
        runtime_ = std::make_unique<Runtime>(services);
        world_ = &runtime_->AddSubsystem(std::make_unique<PhysicsWorld>());
        runtime_->SetPhysics(world_);
        BuildRoad();
        BuildTriggers();
        BuildTraffic(vehicles);
        BuildPlayer();
    }

    PhysicsWorld& world() { return *world_; }
    const std::vector<GameObject*>& objects() const { return runtime_->objects(); }

    // The gunner's aim lines: a fan ahead of the car.
    int CastRays() {
        Vector3 from = player_->position() + Vector3{0, 1, 0};
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i) {
            float x = -15.0f + 30.0f * static_cast<float>(i) / (kRays - 1);
            Vector3 dir{x, 0, 100};
            if (world_->Raycast(from, dir, hit, 100, kGunMask)) ++hits;
        }
        return hits;
    }

  private:
    GameObject& Box(Vector3 at, Vector3 size, bool trigger) {
        GameObject& go = runtime_->CreateObject("piece");
        go.transform().setPosition(at);
        BoxCollider& c = go.AddComponent<BoxCollider>();
        c.setSize(size);
        c.setIsTrigger(trigger);
        c.setFriction(0);  // vehicles glide, so both runs see the same motion without pushes
        return go;
    }
    // 2 km of road: 20 ground pieces of 100 m and 20 wall pieces of 200 m, long enough for
    // anything a benchmark run lasts.
    void BuildRoad() {
        for (int i = 0; i < 20; ++i) Box({0, -0.5f, -50.0f + 100.0f * i}, {14, 1, 100}, false);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 10; ++i)
                Box({side ? 7.5f : -7.5f, 1, 200.0f * i}, {1, 2, 200}, false);
    }
    void BuildTriggers() {
        for (int i = 0; i < 20; ++i) Box({0, 1, 75.0f * i}, {14, 4, 1}, true);
    }
    void BuildTraffic(int count) {
        const float lanes[4] = {-4.5f, -1.5f, 1.5f, 4.5f};
        int perLane = (count + 3) / 4;
        float spread = count > 100 ? 1200.0f : 600.0f;
        float spacing = spread / static_cast<float>(perLane);
        for (int i = 0; i < count; ++i) {
            GameObject& car = runtime_->CreateObject("traffic");
            car.setTag("Car");
            car.transform().setPosition(
                {lanes[i % 4], 0.71f,
                 30.0f + spacing * static_cast<float>(i / 4) + (i % 4) * 2.0f});
            BoxCollider& c = car.AddComponent<BoxCollider>();
            c.setSize({1.8f, 1.4f, 4});
            c.setFriction(0);
            Rigidbody& rb = car.AddComponent<Rigidbody>();
            rb.setMass(1000);
            rb.setAngularDrag(0.5f);
            rb.setVelocity({0, 0, 14.0f + static_cast<float>((i * 7) % 9)});
            car.AddComponent<Bumps>();
        }
    }
    void BuildPlayer() {
        GameObject& car = runtime_->CreateObject("player");
        car.setTag("Player");
        car.transform().setPosition({0, 0.7f, 0});
        car.AddComponent<BoxCollider>().setSize({1.8f, 0.5f, 4});
        player_ = &car.AddComponent<Rigidbody>();
        player_->setMass(1200);
        player_->setDrag(0.1f);  // levels off near 24 m/s
        player_->setCenterOfMass({0, -0.4f, 0});
        car.AddComponent<Bumps>();
        const Vector3 mounts[4] = {{-0.85f, -0.2f, 1.4f},
                                   {0.85f, -0.2f, 1.4f},
                                   {-0.85f, -0.2f, -1.4f},
                                   {0.85f, -0.2f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject& w = runtime_->CreateObject("wheel", &car.transform());
            w.transform().setLocalPosition(mounts[i]);
            WheelCollider& wc = w.AddComponent<WheelCollider>();
            wc.setRadius(0.35f);
            wc.setSpring(40000);
            wc.setDamper(4000);
            if (i >= 2) wc.setMotorTorque(500);
        }
    }

    std::unique_ptr<Runtime> runtime_;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* player_ = nullptr;
};

void ReportAllocations(benchmark::State& state, std::uint64_t news, std::uint64_t bullets) {
    double steps = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(news) / steps;
    state.counters["bullet_allocs"] = static_cast<double>(bullets) / steps;
}

void BM_BusyStep_Engine(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) {
        level.world().FixedStep(kStep);
        level.CastRays();
    }
    std::uint64_t news = bench::AllocationCount();
    std::uint64_t bullets = BulletAllocationCount();
    int hits = 0;
    for (auto _ : state) {
        level.world().FixedStep(kStep);
        hits += level.CastRays();
    }
    ReportAllocations(state, bench::AllocationCount() - news, BulletAllocationCount() - bullets);
    state.counters["ray_hits"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_BusyStep_BareBullet(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)));
    level.world().Flush();
    for (int i = 0; i < kWarmUpSteps; ++i) level.world().StepBulletOnly(kStep);
    std::uint64_t news = bench::AllocationCount();
    std::uint64_t bullets = BulletAllocationCount();
    for (auto _ : state) level.world().StepBulletOnly(kStep);
    ReportAllocations(state, bench::AllocationCount() - news, BulletAllocationCount() - bullets);
}

// A pooled vehicle given back and taken again, then a step: what showing and hiding costs.
void BM_PoolCycle(benchmark::State& state) {
    BusyLevel level(60);
    GameObject* car = nullptr;
    for (GameObject* o : level.objects())
        if (o->CompareTag("Car")) car = o;
    for (int i = 0; i < kWarmUpSteps; ++i) level.world().FixedStep(kStep);
    std::uint64_t news = bench::AllocationCount();
    std::uint64_t bullets = BulletAllocationCount();
    for (auto _ : state) {
        car->SetActive(false);
        level.world().FixedStep(kStep);
        car->SetActive(true);
        level.world().FixedStep(kStep);
    }
    ReportAllocations(state, bench::AllocationCount() - news, BulletAllocationCount() - bullets);
}

// A car made into the world and destroyed again, on a bare road so that the two steps around it
// cost little: what creating and destroying a physics object costs, and what it allocates.
void BM_PhysicsObjectCycle(benchmark::State& state) {
    RuntimeServices services;
    services.headless = true;
    Runtime rt(services);
    PhysicsWorld& world = rt.AddSubsystem(std::make_unique<PhysicsWorld>());
    rt.SetPhysics(&world);
    GameObject& ground = rt.CreateObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({20, 1, 100});
    Prefab car{"Car", [](GameObject& root) {
                   root.AddComponent<BoxCollider>().setSize({1.8f, 1.4f, 4});
                   root.AddComponent<Rigidbody>().setMass(1000);
                   GameObject& sensor = root.engine().CreateObject("Sensor", &root.transform());
                   BoxCollider& trigger = sensor.AddComponent<BoxCollider>();
                   trigger.setSize({2, 2, 6});
                   trigger.setIsTrigger(true);
                   for (int i = 0; i < 4; ++i) {
                       GameObject& w = root.engine().CreateObject("Wheel", &root.transform());
                       w.transform().setLocalPosition(
                           {i % 2 ? 0.85f : -0.85f, -0.2f, i < 2 ? 1.4f : -1.4f});
                       w.AddComponent<WheelCollider>().setRadius(0.35f);
                   }
               }};
    auto cycle = [&] {
        GameObject& copy = rt.Instantiate(car, {0, 1, 0}, {});
        rt.Tick(kStep);
        rt.Destroy(copy);
        rt.Tick(kStep);
    };
    for (int i = 0; i < kWarmUpSteps; ++i) cycle();
    std::uint64_t news = bench::AllocationCount();
    std::uint64_t bullets = BulletAllocationCount();
    for (auto _ : state) cycle();
    ReportAllocations(state, bench::AllocationCount() - news, BulletAllocationCount() - bullets);
}

// Making a physics world, its warm-up included (a busy moment stepped once, far away).
void BM_PhysicsWorldCreate(benchmark::State& state) {
    for (auto _ : state) {
        PhysicsWorld world;
        benchmark::DoNotOptimize(&world);
    }
}

BENCHMARK(BM_PoolCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsWorldCreate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsObjectCycle)->Unit(benchmark::kMicrosecond);
// A fixed number of steps, repeated: the road is 2 km long, and a run of the usual length would
// carry the traffic off its end. BM_BusyStep_PlainBullet (bench_bullet_reference.cpp) runs as
// many.
BENCHMARK(BM_BusyStep_Engine)
    ->Arg(60)
    ->Iterations(2000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStep_BareBullet)
    ->Arg(60)
    ->Iterations(2000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStep_Engine)
    ->Arg(600)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStep_BareBullet)
    ->Arg(600)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lf

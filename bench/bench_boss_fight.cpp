// A busy frame of a boss fight, headless: the bot fights the first level's boss while 40 traffic
// cars and bandits drive about it (the bandits' guns casting their rays at the car), bombs lie on
// the road and the boss drops more. The frame's median and 99th percentile, and the heap
// allocations of the timed frames.
//
// The scene is kept busy between the timed frames: vehicles left behind (or destroyed) are put
// back ahead of the car, a bomb is laid in an outer lane every second, and the car and the boss
// are given health enough that the fight never ends.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "content/names.h"
#include "game/combat/bomb.h"
#include "game/combat/boss.h"
#include "game/combat/player_shooting.h"
#include "game/combat/traffic_health.h"
#include "game/run/front_crash.h"
#include "game/world/level_manager.h"
#include "game/world/object_pooler.h"
#include "platform/scene.h"
#include "support/headless_game.h"

namespace lf {
namespace {

constexpr int kVehicles = 40;
constexpr int kBandits = 4;
constexpr std::array<float, 4> kLanes{-6, -2, 2, 6};

struct BossFight : test::HeadlessGame<> {
    BossFight() : HeadlessGame(5, Options()) {}
    static test::HeadlessOptions Options() {
        test::HeadlessOptions o;
        o.autoplay = true;
        o.logLevel = LogLevel::Warning;
        return o;
    }

    Transform* Car() { return LevelManager::Instance(rt())->player.get(); }

    // Plays the level until the boss has closed in, the car kept alive all along.
    bool ReachTheBoss() {
        if (!rt().StartScene("Level")) return false;
        for (int frame = 0; frame < 60 * 60 * 3; ++frame) {
            Immortal();
            Frames();
            boss = rt().FindObjectOfType<Boss>();
            if (boss && boss->state != Boss::StateBoss::Start) {
                boss->totalHealth = 1 << 30;
                return true;
            }
        }
        return false;
    }
    void Immortal() {
        Transform* car = Car();
        if (!car) return;
        auto* crash = car->gameObject().GetComponent<FrontCrash>();
        crash->totalHealth = 1 << 30;
        crash->gameStarted = false;  // nor does a jam count as a standstill
    }

    // Vehicles behind the car or gone back to their pool return ahead of it, in turn by lane.
    void KeepBusy(int frame) {
        Transform* car = Car();
        ObjectPooler* pooler = ObjectPooler::Instance(rt());
        if (!car || !pooler) return;
        const Vector3 p = car->position();
        if (vehicles.empty()) {
            for (int i = 0; i < kVehicles; ++i) {
                const auto kind = content::kTrafficCars[static_cast<std::size_t>(i) %
                                                        content::kTrafficCars.size()];
                vehicles.push_back({i < kBandits ? content::kBandit : kind, nullptr});
            }
        }
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            Slot& v = vehicles[i];
            GameObject* o = v.object.get();
            const bool gone = !o || !o->activeSelf();
            if (!gone && o->transform().position().z > p.z - 30) continue;
            const Vector3 at{kLanes[i % kLanes.size()], 0.15f,
                             p.z + 60 + 18.0f * static_cast<float>((i + next) % 10)};
            ++next;
            if (gone) {
                v.object = pooler->SpawnFromPool(v.tag, at, Quaternion::identity());
            } else {
                o->transform().setPosition(at);
            }
        }
        if (frame % 60 == 0 && boss && boss->bombPrefab) {
            const float side = (frame / 60) % 2 ? 9.0f : -9.0f;
            rt().Instantiate(*boss->bombPrefab, {side, 1.5f, p.z + 70}, Quaternion::identity());
        }
    }

    int Count(bool bombs) {
        int n = 0;
        for (GameObject* o : rt().objects()) {
            if (!o->activeInHierarchy()) continue;
            n += bombs ? o->GetComponent<Bomb>() != nullptr
                       : o->GetComponent<TrafficHealth>() != nullptr;
        }
        return n;
    }

    struct Slot {
        std::string_view tag;
        Ref<GameObject> object;
    };
    std::vector<Slot> vehicles;
    std::size_t next = 0;
    Ref<Boss> boss;
};

void BM_BossFightFrame(benchmark::State& state) {
    BossFight b;
    if (!b.ReachTheBoss()) {
        state.SkipWithError("the boss never came");
        return;
    }
    int frame = 0;
    for (; frame < 3600; ++frame) {  // a minute to fill the road and let the pools grow
        b.Immortal();
        b.KeepBusy(frame);
        b.Frames();
    }
    std::vector<double> ms;
    ms.reserve(1 << 20);
    std::uint64_t allocs = 0, framesWithAllocs = 0;
    double vehicles = 0, bombs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Immortal();
        b.KeepBusy(frame++);
        if (frame % 30 == 0) {
            vehicles += b.Count(false);
            bombs += b.Count(true);
        }
        state.ResumeTiming();
        const std::uint64_t before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        b.Frames();
        const auto end = std::chrono::steady_clock::now();
        const std::uint64_t made = bench::AllocationCount() - before;
        allocs += made;
        framesWithAllocs += made != 0;
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const double frames = static_cast<double>(ms.size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["frames_with_allocs"] = static_cast<double>(framesWithAllocs) / frames;
    const double samples = std::max(1.0, frames / 30);
    state.counters["vehicles"] = vehicles / samples;
    state.counters["bombs"] = bombs / samples;
    state.counters["boss_alive"] = b.boss ? 1 : 0;
}
BENCHMARK(BM_BossFightFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace lf

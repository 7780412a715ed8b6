// lanefire_busy_frames: the cost of a busy level frame, headless, frame by frame. The bot plays
// the given level (its row's traffic and bandits), kept going whatever it runs into
// (keep_run_going.h), for a minute's warm-up; then every frame of the measured stretch is timed
// in the main thread's processor time, so other work on the machine does not count. Prints one
// JSON line: p50, p99 and max in milliseconds, the mean, and on average the vehicles on the road,
// the bodies in the simulation and Bullet's contact manifolds and points after a step.
//
//   lanefire_busy_frames [LEVEL] [FRAMES] [SEED] [STEP]
//
// Defaults: level 18, 7200 frames, seed 1, and the level's own spawn step; a STEP in metres
// (10 for the busiest road, as the busy-level benchmark has it) spawns more often.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/physics/physics_world.h"
#include "game/world/level_manager.h"
#include "keep_run_going.h"
#include "support/headless_game.h"

namespace {

using namespace lf;

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

int VehiclesOnRoad(Engine& engine) {
    LevelManager* manager = LevelManager::Instance(engine);
    int n = 0;
    if (manager)
        for (const auto& entry : manager->carsInScene)
            n += entry.carTrans && entry.carTrans->gameObject().activeInHierarchy();
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : 18;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 7200;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const float step = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 0.0f;
    if (level < 1 || frames < 1) {
        std::fprintf(stderr, "usage: lanefire_busy_frames [LEVEL] [FRAMES] [SEED] [STEP]\n");
        return 2;
    }
    test::HeadlessOptions options;
    options.autoplay = true;
    options.logLevel = LogLevel::Warning;
    test::HeadlessGame<> game(seed, options);
    game.prefs.SetInt("CurrentLevel", level - 1);
    game.rt().StartScene("Level");
    game.Frames(2);
    if (LevelManager* manager = LevelManager::Instance(game.engine()); manager && step > 0)
        manager->timerDistance = step;
    PhysicsWorld* physics = game.rt().GetSubsystem<PhysicsWorld>();
    for (int i = 0; i < 3600; ++i) {
        bench::KeepRunGoing(game.rt());
        game.Frames();
    }
    std::vector<double> ms;
    ms.reserve(std::size_t(frames));
    double bodies = 0, vehicles = 0, manifolds = 0, points = 0;
    for (int i = 0; i < frames; ++i) {
        bench::KeepRunGoing(game.rt());
        const double start = ThreadMs();
        game.Frames();
        ms.push_back(ThreadMs() - start);
        if (physics) {
            bodies += physics->bodyCount();
            manifolds += physics->manifoldCount();
            points += physics->contactPointCount();
        }
        vehicles += VehiclesOnRoad(game.engine());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double share) {
        const auto rank = std::size_t(std::max(1.0, std::ceil(share * double(sorted.size()))));
        return sorted[rank - 1];
    };
    double sum = 0;
    for (double v : ms) sum += v;
    std::printf(
        "{\"level\":%d,\"frames\":%d,\"p50_ms\":%.4f,\"p99_ms\":%.4f,\"max_ms\":%.3f,"
        "\"mean_ms\":%.4f,\"vehicles\":%.1f,\"bodies\":%.1f,\"manifolds\":%.1f,"
        "\"contact_points\":%.1f}\n",
        level, frames, at(0.5), at(0.99), sorted.back(), sum / double(frames),
        vehicles / double(frames), bodies / double(frames), manifolds / double(frames),
        points / double(frames));
    return 0;
}

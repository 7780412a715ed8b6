#pragma once
// For benchmarks of a level in play: keeps the bot's run going however it drives, so that a
// long measurement never ends up timing a wrecked car or a frozen end panel.

#include "game/run/front_crash.h"
#include "game/world/level_manager.h"
#include "platform/engine.h"

namespace lf::bench {

// Call before every frame: the car's health topped up (a crash costs what it costs, but never
// the car), no standstill check, and a wave that never meets its kill target.
inline void KeepRunGoing(Engine& engine) {
    LevelManager* manager = LevelManager::Instance(engine);
    if (!manager) return;
    manager->stop = true;
    Transform* car = manager->player.get();
    if (!car) return;
    if (auto* crash = car->gameObject().GetComponent<FrontCrash>()) {
        crash->totalHealth = 1 << 30;
        crash->gameStarted = false;
    }
}

}  // namespace lf::bench

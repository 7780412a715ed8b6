/*
 * Turns the stored car number into a player car at this object's position and rotation, then hands
 * its transform to the LevelManager if there is one. When no template can be used, player stays
 * unset and nothing is registered.
 */
#include "game/world/spawn_point.h"

#include <string>

#include "game/core/saved_keys.h"
#include "game/world/level_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace lf {

SpawnPoint* SpawnPoint::Instance(Engine& engine) {
    return engine.SceneInstance<SpawnPoint>();
}

void SpawnPoint::Awake() {
    if (cars.empty()) {
        engine().log().Error("SpawnPoint: the scene lists no player cars");
        return;
    }
    int id = engine().prefs().GetInt(StaticParams::CarID, 0);
    // The range tests come first so that the lookup never indexes outside the list; with 3 cars, 3
    // or -1 falls back.
    if (id < 0 || id >= static_cast<int>(cars.size()) || !cars[static_cast<std::size_t>(id)]) {
        // A damaged save must not stop the run: drive the first car instead.
        engine().log().Warning("SpawnPoint: stored car " + std::to_string(id) +
                               " is not in the car list; using car 0");
        id = 0;
    }
    // Tested again because entry 0, the fallback, may itself be null.
    if (!cars[static_cast<std::size_t>(id)]) {
        engine().log().Error("SpawnPoint: the first player car template is missing");
        return;
    }
    GameObject& car = engine().Instantiate(*cars[static_cast<std::size_t>(id)],
                                           transform().position(), transform().rotation());
    player = car.transform();
    if (LevelManager* manager = LevelManager::Instance(engine())) manager->InitZ(car.transform());
}

}  // namespace lf

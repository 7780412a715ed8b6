/*
 * Passes the owning piece's root to the road streamer when a Player collider enters; without a
 * streamer or a root nothing happens.
 */
#include "game/world/next_trigger.h"

#include <algorithm>

#include "game/world/settings_loader.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace lf {

void NextTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (SettingsLoader* loader = SettingsLoader::Instante(engine()); loader && root)
        loader->NewRoad(*root);
}

void NextTrigger::Queue() {
    std::stable_sort(spawns.begin(), spawns.end(),
                     [](const Ref<Transform>& a, const Ref<Transform>& b) {
                         // Two empty handles compare equal here, which a strict weak ordering
                         // requires.
                         if (!a || !b) return !a && b;
                         return a->position().z < b->position().z;
                     });
}

}  // namespace lf

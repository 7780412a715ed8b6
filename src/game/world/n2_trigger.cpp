/*
 * Destroys its own object when a collider tagged Player enters it.
 */
#include "game/world/n2_trigger.h"

#include "platform/engine.h"
#include "platform/physics.h"

namespace lf {

void N2Trigger::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) Destroy(gameObject());
}

}  // namespace lf

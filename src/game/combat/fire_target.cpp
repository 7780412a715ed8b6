/*
 * Looks up the player's car by tag when it has none, then places the aim point from the car's
 * position and the stick.
 */
#include "game/combat/fire_target.h"

#include "platform/engine.h"
#include "platform/input.h"

namespace lf {

void FireTarget::Update() {
    if (!player) {
        GameObject* car = engine().FindWithTag("Player");
        if (!car) return;  // wrecked: the aim point stays where it is
        player = car->transform();
    }
    const float h = engine().input().VirtualAxis("Horizontal");
    // Stick 0.5 gives t = 0.75, so with min -10 and max 10 the point's x is 5.
    const float t = Mathf::Clamp01(h * 0.5f + 0.5f);
    const Vector3 car = player->position();
    transform().setPosition({min + (max - min) * t, car.y, car.z + distance});
}

}  // namespace lf

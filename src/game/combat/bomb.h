#pragma once
// A bomb the boss has dropped on the road: the player's car touching it sets it off (an
// explosion, and damage from the first level's row, whatever level is played); untouched it is
// gone 8 seconds after it was dropped.

#include "platform/object.h"
#include "platform/resources.h"
#include "platform/routine.h"

namespace lf {

class Collider;

class Bomb : public Component {
  public:
    const Prefab* damageParticle = nullptr;  // the explosion made where it goes off

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;

    // Removes the bomb. Scheduled when it is enabled; called when it goes off.
    void Destroy();

    // Bomb damage: the first row's banditDamageChange x kDamageScale + kDamageBase.
    static constexpr float kDamageScale = 50;
    static constexpr float kDamageBase = 50;
    static constexpr float kLifetime = 8;  // game seconds

  private:
    // Destroy() kLifetime after the bomb was enabled: a routine, whose frame is recycled, so a
    // bomb costs no heap memory once bombs have been dropped before.
    Routine Expire();

    // Gone off (or gone): a second touch, or a second trigger of the same pass, costs nothing.
    bool exploded_ = false;
};

}  // namespace lf

/*
 * Ends a bomb by the player's touch or by timeout, both through Destroy(), with exploded_ blocking
 * further hits.
 */
#include "game/combat/bomb.h"

#include "game/core/bandit_params.h"
#include "game/run/front_crash.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace lf {

void Bomb::OnEnable() {
    StartRoutine(Expire());
}

Routine Bomb::Expire() {
    co_await WaitForSeconds{kLifetime};
    Destroy();
}

void Bomb::OnTriggerEnter(Collider& other) {
    if (exploded_ || !other.CompareTag("Player")) return;
    exploded_ = true;
    const Vector3 at = transform().position();
    if (damageParticle) engine().Instantiate(*damageParticle, at, Quaternion::identity());
    if (auto* crash = other.gameObject().GetComponentInParent<FrontCrash>()) {
        // The first level's row sets a bomb's damage on every level.
        const float factor = BanditParams::Instante(engine()).Level(0).banditDamageChange;
        // The cast drops any fraction: a factor of 1.5 gives 1.5 x 50 + 50 = 125 damage.
        crash->Hit(static_cast<int>(factor * kDamageScale + kDamageBase),
                   FrontCrash::DeathFrom::Boss_Bomb);
    }
    Destroy();
}

void Bomb::Destroy() {
    exploded_ = true;
    // Touch and timeout can both get here, so an object already due for destruction is left alone.
    if (!gameObject().destroyPending()) engine().Destroy(gameObject());
}

}  // namespace lf

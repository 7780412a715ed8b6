#include "game/combat/fire_line.h"

#include "game/combat/fire_target.h"
#include "game/combat/player_shooting.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace lf {

// Bandit gunners are still hidden in their pools when this runs, so the active gunner found is
// the player's; a template that links its own gunner keeps it.
void FireLine::Start() {
    if (LineRenderer* drawn = fireLine.get()) line = drawn->transform();
    if (auto* aim = engine().FindObjectOfType<FireTarget>()) target = aim->transform();
    if (!ps) ps = engine().FindObjectOfType<PlayerShooting>();
}

void FireLine::Update() {
    Transform* from = line.get();
    Transform* aim = target.get();
    LineRenderer* drawn = fireLine.get();
    if (!from || !aim || !drawn) return;
    const Vector3 origin = from->position();
    const Vector3 d = aim->position() - origin;
    const float length = d.magnitude();
    RaycastHit hit;
    if (length > 0 && engine().physics().Raycast(origin, d / length, hit, length, kAimMask)) {
        drawn->SetPosition(1, from->InverseTransformPoint(hit.point));
        if (hit.collider->CompareTag("Car"))
            if (PlayerShooting* gun = ps.get()) gun->Shooting(hit, true);
        return;
    }
    drawn->SetPosition(1, from->InverseTransformPoint(aim->position()));
}

}  // namespace lf

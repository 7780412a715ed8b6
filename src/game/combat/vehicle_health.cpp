/*
 * Applies health changes, shows them on a vehicle's bar and smoke, and throws a wreck's pieces. It
 * keeps no state: the caller owns the health count, resets the display with ShowFullHealth() and
 * acts on the result of ChangeVehicleHealth(). A null bar or smoke is skipped.
 */
#include "game/combat/vehicle_health.h"

#include "platform/object.h"
#include "platform/physics.h"

namespace lf {

namespace {

void SetBarLength(MeshRenderer* bar, float z) {
    if (!bar) return;
    const Vector3 s = bar->transform().localScale();
    bar->transform().setLocalScale({s.x, s.y, z});
}

// Depth-first in child order, as the wreck was built.
void Push(GameObject& piece, float lift, float thrust, const Transform* along) {
    // Returning here leaves out the piece's whole subtree too.
    if (!piece.activeInHierarchy()) return;  // a body out of play takes no force
    if (Rigidbody* body = piece.GetComponent<Rigidbody>()) {
        // With along given, all pieces fly the same way; without it, each follows its own axes.
        const Transform& axes = along ? *along : body->transform();
        body->AddForce(axes.up() * lift);
        body->AddForce(axes.forward() * thrust);
    }
    const Transform& t = piece.transform();
    for (int i = 0; i < t.childCount(); ++i) Push(t.GetChild(i).gameObject(), lift, thrust, along);
}

}  // namespace

void ShowFullHealth(const HealthShown& shown) {
    if (shown.bar) shown.bar->material().setColor(Color::green());
    if (shown.smoke) shown.smoke->setEnabled(false);
    SetBarLength(shown.bar, kHealthBarFull);
}

bool ChangeVehicleHealth(int& health, int full, int change, const HealthShown& shown) {
    // Below 1 the count is frozen, even for a positive change, yet each further call still returns
    // true, so the caller must see to it that a vehicle is wrecked once.
    if (health >= 1) {
        health += change;
        // Nothing here turns the bar green again; only ShowFullHealth() does.
        if (health < kBadlyHit && shown.bar) shown.bar->material().setColor(Color::red());
        // Health 60 of 120 gives half of kHealthBarFull; a full health of 0 gives length 0 instead
        // of a division by zero.
        SetBarLength(shown.bar, full > 0 ? static_cast<float>(health * kHealthBarFull / full) : 0);
    } else if (shown.bar) {
        shown.bar->transform().setLocalScale(Vector3::zero());
    }
    if (health < kBadlyHit && shown.smoke) shown.smoke->setEnabled(true);
    return health <= kWrecked;
}

void BurstWreck(GameObject& wreck, float lift, float thrust, const Transform* along) {
    Push(wreck, lift, thrust, along);
}

}  // namespace lf

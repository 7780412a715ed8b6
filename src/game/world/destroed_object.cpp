/*
 * Awake saves the pose and InitFromPool restores it with both velocities zeroed, so motion from
 * the previous use does not push the part off its place again.
 */
#include "game/world/destroed_object.h"

#include "platform/physics.h"

namespace lf {

void DestroedObject::Awake() {
    if (Rigidbody* body = rg.get()) {
        pos = body->transform().localPosition();
        rot = body->transform().localRotation();
    }
}

void DestroedObject::InitFromPool() {
    if (Rigidbody* body = rg.get()) {
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
        body->transform().setLocalPosition(pos);
        body->transform().setLocalRotation(rot);
    }
    if (money) money->SetActive(true);
}

}  // namespace lf

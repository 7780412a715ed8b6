// WheelCollider: the wheel's settings live on the component; the world reads them each step.

#include "engine/physics/physics_access.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/records.h"
#include "engine/physics/wheels.h"

namespace lf {

WheelCollider::~WheelCollider() {
    if (record_) record_->s.world->Release(*record_);
}

void WheelCollider::OnEnable() {
    if (record_)
        record_->s.world->Enter(*this);
    else if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()))
        w->Enter(*this);
}

void WheelCollider::OnDisable() {
    if (record_) record_->s.world->Leave(*record_);
}

void WheelCollider::OnDestroy() {
    if (record_) record_->s.world->Release(*record_);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    if (record_) {
        record_->s.world->Flush();
        if (record_ && record_->s.inWorld && record_->body && record_->body->body) {
            physics_detail::WheelPose(*record_, position, rotation);
            return;
        }
    }
    // Not on a body: the wheel hangs at full travel below its object.
    position = transform().position() - transform().up() * suspensionDistance_;
    rotation = transform().rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up());
}

bool WheelCollider::isGrounded() const {
    return record_ && record_->s.inWorld && record_->grounded;
}

float WheelCollider::rpm() const {
    if (!record_ || !record_->s.inWorld) return 0;
    return record_->angularSpeed * 60.0f / (2.0f * Mathf::PI);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (record_ && record_->s.inWorld && record_->body) return record_->body->comp;
    return nullptr;
}

}  // namespace lf

// WheelCollider: the wheel's settings live on the component; the world reads them each step.

#include "engine/physics/physics_access.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/records.h"
#include "engine/physics/wheels.h"

namespace lf {

namespace {
// The world's record of this component (null while it has none).
physics_detail::WheelRecord* Rec(const WheelCollider& c) {
    return PhysicsAccess::record(c);
}
}  // namespace

WheelCollider::~WheelCollider() {
    if (Rec(*this)) Rec(*this)->s.world->Release(*Rec(*this));
}

void WheelCollider::OnEnable() {
    if (Rec(*this))
        Rec(*this)->s.world->Enter(*this);
    else if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()))
        w->Enter(*this);
}

void WheelCollider::OnDisable() {
    if (Rec(*this)) Rec(*this)->s.world->Leave(*Rec(*this));
}

void WheelCollider::OnDestroy() {
    if (Rec(*this)) Rec(*this)->s.world->Release(*Rec(*this));
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    if (Rec(*this)) {
        Rec(*this)->s.world->Flush();
        if (Rec(*this) && Rec(*this)->s.inWorld && Rec(*this)->body && Rec(*this)->body->body) {
            physics_detail::WheelPose(*Rec(*this), position, rotation);
            return;
        }
    }
    // Not on a body: the wheel hangs at full travel below its object.
    position = transform().position() - transform().up() * suspensionDistance_;
    rotation = transform().rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up());
}

bool WheelCollider::isGrounded() const {
    return Rec(*this) && Rec(*this)->s.inWorld && Rec(*this)->grounded;
}

float WheelCollider::rpm() const {
    if (!Rec(*this) || !Rec(*this)->s.inWorld) return 0;
    return Rec(*this)->angularSpeed * 60.0f / (2.0f * Mathf::PI);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (Rec(*this) && Rec(*this)->s.inWorld && Rec(*this)->body) return Rec(*this)->body->comp;
    return nullptr;
}

}  // namespace lf

// Colliders: the shape's settings, kept on the component and handed to the world.

#include "engine/physics/physics_access.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/records.h"
#include "engine/physics/shapes.h"

namespace lf {

namespace {
// The world's record of this component (null while it has none).
physics_detail::ColliderRecord* Rec(const Collider& c) {
    return PhysicsAccess::record(c);
}
}  // namespace

Collider::~Collider() {
    // Release clears the component's slot, so after OnDestroy has released the record this finds
    // null and does nothing.
    if (Rec(*this)) Rec(*this)->s.world->Release(*Rec(*this));
}

void Collider::OnEnable() {
    // A record from an earlier enable is reused, with the world it names; only the first enable
    // looks the world up.
    if (Rec(*this))
        Rec(*this)->s.world->Enter(*this);
    else if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()))
        w->Enter(*this);
}

void Collider::OnDisable() {
    if (Rec(*this)) Rec(*this)->s.world->Leave(*Rec(*this));
}

void Collider::OnDestroy() {
    if (Rec(*this)) Rec(*this)->s.world->Release(*Rec(*this));
}

void Collider::Changed(bool rebuild) {
    // Without a record there is nothing to tell, as the world reads the settings on entry. True
    // queues a removal and re-adding for the next flush; false reapplies the material at once.
    if (Rec(*this)) Rec(*this)->s.world->Changed(*Rec(*this), rebuild);
}

void Collider::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    Changed(true);
}

void Collider::setCenter(Vector3 c) {
    center_ = c;
    Changed(true);
}

void Collider::setFriction(float f) {
    // Negative values and NaN both fail the comparison and become 0.
    friction_ = f > 0 ? f : 0;
    Changed(false);
}

void Collider::setBounciness(float b) {
    bounciness_ = Mathf::Clamp01(b);
    Changed(false);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While in the world, this is the body the last flush attached, so queued changes do not show
    // yet.
    if (Rec(*this) && Rec(*this)->s.inWorld)
        return Rec(*this)->body ? Rec(*this)->body->comp : nullptr;
    // Otherwise the nearest enabled body counts, starting at its own object: a disabled one on the
    // parent is passed over for an enabled one on the grandparent.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>(); r && r->enabled()) return r;
    return nullptr;
}

Bounds Collider::bounds() const {
    return physics_detail::WorldBounds(*this);
}

void BoxCollider::setSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = Mathf::Clamp(axis, 0, 2);
    ShapeChanged();
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace lf

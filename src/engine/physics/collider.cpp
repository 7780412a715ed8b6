// Colliders: the shape's settings, kept on the component and handed to the world.

#include "engine/physics/physics_access.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/records.h"
#include "engine/physics/shapes.h"

namespace lf {

Collider::~Collider() {
    if (record_) record_->s.world->Release(*record_);
}

void Collider::OnEnable() {
    if (record_)
        record_->s.world->Enter(*this);
    else if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()))
        w->Enter(*this);
}

void Collider::OnDisable() {
    if (record_) record_->s.world->Leave(*record_);
}

void Collider::OnDestroy() {
    if (record_) record_->s.world->Release(*record_);
}

void Collider::Changed(bool rebuild) {
    if (record_) record_->s.world->Changed(*record_, rebuild);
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
    friction_ = f > 0 ? f : 0;
    Changed(false);
}

void Collider::setBounciness(float b) {
    bounciness_ = Mathf::Clamp01(b);
    Changed(false);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (record_ && record_->s.inWorld) return record_->body ? record_->body->comp : nullptr;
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

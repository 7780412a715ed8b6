// Rigidbody: settings kept on the component until it enters the world, Bullet's state after.

#include "engine/physics/physics_access.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/records.h"

namespace lf {

namespace {
// The world's record of this component (null while it has none).
physics_detail::BodyRecord* Rec(const Rigidbody& c) {
    return PhysicsAccess::record(c);
}
}  // namespace

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
PhysicsWorld* WorldOf(physics_detail::BodyRecord* r) {
    return r ? r->s.world : nullptr;
}

// LiveBody works off the queue of entering and leaving components first, so even a plain getter
// that comes through here can change the world. Null sends the callers to the values kept on the
// component.
btRigidBody* Live(physics_detail::BodyRecord* r) {
    PhysicsWorld* w = WorldOf(r);
    return w ? w->LiveBody(r) : nullptr;
}

// A factor of 0 on an axis wipes that part of v: (3, 4, 5) with factor (1, 0, 1) gives (3, 0, 5).
Vector3 Masked(Vector3 v, const btVector3& factor) {
    return {v.x * factor.x(), v.y * factor.y(), v.z * factor.z()};
}
}  // namespace

Rigidbody::Rigidbody() {
    RecordOf(*this).lent = &carry_;
}

Rigidbody::~Rigidbody() {
    if (Rec(*this)) Rec(*this)->s.world->Release(*Rec(*this));
}

void Rigidbody::OnEnable() {
    if (Rec(*this))
        Rec(*this)->s.world->Enter(*this);
    else if (PhysicsWorld* w = PhysicsWorld::Of(gameObject()))
        w->Enter(*this);
}

void Rigidbody::OnDisable() {
    if (Rec(*this)) Rec(*this)->s.world->Leave(*Rec(*this));
}

void Rigidbody::OnDestroy() {
    if (Rec(*this)) Rec(*this)->s.world->Release(*Rec(*this));
}

void Rigidbody::Changed(bool rebuild) {
    if (Rec(*this)) Rec(*this)->s.world->Changed(*Rec(*this), rebuild);
}

void Rigidbody::setMass(float kg) {
    // Zero, negative and NaN values all end up as one gram, so dividing by the mass stays finite.
    mass_ = kg > 1e-3f ? kg : 1e-3f;
    Changed(false);
}

void Rigidbody::setDrag(float d) {
    drag_ = d > 0 ? d : 0;
    Changed(false);
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = d > 0 ? d : 0;
    Changed(false);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    Changed(false);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetection_ = mode;
    Changed(false);
}

void Rigidbody::setIsKinematic(bool on) {
    // A rebuild takes the body out of the world and puts it back, so setting the same value again
    // must not cause one.
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    Changed(true);
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Live(Rec(*this))) return FromBt(b->getLinearVelocity());
    return carry_.velocity;
}

void Rigidbody::setVelocity(Vector3 v) {
    // Bullet stores a velocity as given, so locked axes are masked here; the carried value is kept
    // whole.
    if (btRigidBody* b = Live(Rec(*this)))
        b->setLinearVelocity(ToBt(Masked(v, b->getLinearFactor())));
    else
        carry_.velocity = v;
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Live(Rec(*this))) return FromBt(b->getAngularVelocity());
    return carry_.angularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (btRigidBody* b = Live(Rec(*this)))
        b->setAngularVelocity(ToBt(Masked(w, b->getAngularFactor())));
    else
        carry_.angularVelocity = w;
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (!isActiveAndEnabled()) return;
    // The modes that ignore mass are turned into force or impulse with the mass at the time of the
    // call, so a later setMass does not rescale them: an acceleration of 2 on 1500 kg adds 3000 N.
    switch (mode) {
        case ForceMode::Force:
            carry_.force += f;
            break;
        case ForceMode::Acceleration:
            carry_.force += f * mass_;
            break;
        case ForceMode::Impulse:
            carry_.impulse += f;
            break;
        case ForceMode::VelocityChange:
            carry_.impulse += f * mass_;
            break;
    }
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (!isActiveAndEnabled()) return;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Whatever the inertia: scale by the body's inertia about its axes.
        btRigidBody* b = Live(Rec(*this));
        if (!b) return;  // no inertia yet
        // Bullet keeps the inertia as a diagonal in the body's own axes, so t is turned into them,
        // scaled and turned back. With a quarter turn about y and inertia (1, 2, 3), a world
        // torque of (1, 0, 0) lies along the body's z and comes out as (3, 0, 0).
        btMatrix3x3 basis = b->getWorldTransform().getBasis();
        t = FromBt(basis * (b->getLocalInertia() * (basis.transpose() * ToBt(t))));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        carry_.torque += t;
    else
        carry_.angularImpulse += t;
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    Changed(false);
    // The factors are read after Changed, so motion already under way along a newly locked axis
    // stops at once.
    if (btRigidBody* b = Live(Rec(*this))) {
        b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
        b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
    }
}

Vector3 Rigidbody::centerOfMass() const {
    if (carry_.hasCenterOfMass) return carry_.centerOfMass;
    if (Rec(*this) && Live(Rec(*this))) {
        Vector3 s = transform().lossyScale();
        Vector3 offset = FromBt(Rec(*this)->comOffset);
        // comOffset is in world units and the result in the object's: an offset of 1 under scale 2
        // reads as 0.5, and a zero scale gives 0 instead of a division by zero.
        auto div = [](float v, float k) { return k != 0 ? v / k : 0.0f; };
        return {div(offset.x, s.x), div(offset.y, s.y), div(offset.z, s.z)};
    }
    return Vector3{};
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    carry_.centerOfMass = local;
    // The flag, not the value, marks a chosen centre, so (0, 0, 0) can be chosen too. The body
    // frame has its origin there, hence the rebuild.
    carry_.hasCenterOfMass = true;
    Changed(true);
}

void Rigidbody::ResetCenterOfMass() {
    carry_.hasCenterOfMass = false;
    carry_.centerOfMass = Vector3{};
    Changed(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Live(Rec(*this))) return FromBt(b->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::position() const {
    // Bullet's pose is that of the centre of mass; ObjectPose takes it back to the object's
    // origin.
    if (Live(Rec(*this))) {
        Vector3 p;
        Quaternion q;
        Rec(*this)->s.world->ObjectPose(*Rec(*this), p, q);
        return p;
    }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (Live(Rec(*this))) {
        Vector3 p;
        Quaternion q;
        Rec(*this)->s.world->ObjectPose(*Rec(*this), p, q);
        return q;
    }
    return transform().rotation();
}

}  // namespace lf

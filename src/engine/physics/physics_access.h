#pragma once
// The physics backend's record of each of its components and what a body lent it, both kept
// beside the component's handle slot.

#include "engine/core/object_records.h"
#include "engine/physics/records.h"
#include "platform/physics.h"

namespace lf {

// The physics record in a component's slot, read and set like a pointer.
template <class R>
class RecordRef {
  public:
    explicit RecordRef(void*& slot) : slot_(slot) {}
    operator R*() const { return static_cast<R*>(slot_); }
    R* operator->() const { return static_cast<R*>(slot_); }
    R& operator*() const { return *static_cast<R*>(slot_); }
    RecordRef& operator=(R* r) {
        slot_ = r;
        return *this;
    }

  private:
    void*& slot_;
};

class PhysicsAccess {
  public:
    static RecordRef<physics_detail::BodyRecord> record(const Rigidbody& r) {
        return RecordRef<physics_detail::BodyRecord>(RecordOf(r).backend);
    }
    static RecordRef<physics_detail::ColliderRecord> record(const Collider& c) {
        return RecordRef<physics_detail::ColliderRecord>(RecordOf(c).backend);
    }
    static RecordRef<physics_detail::WheelRecord> record(const WheelCollider& w) {
        return RecordRef<physics_detail::WheelRecord>(RecordOf(w).backend);
    }

    struct Accumulated {
        Vector3& force;
        Vector3& impulse;
        Vector3& torque;
        Vector3& angularImpulse;
    };
    static Accumulated accumulated(Rigidbody& r) {
        physics_detail::BodyCarry& c = carry(r);
        return {c.force, c.impulse, c.torque, c.angularImpulse};
    }
    static bool HasAccumulated(const Rigidbody& r) {
        const physics_detail::BodyCarry& c = carry(r);
        return c.force != Vector3{} || c.impulse != Vector3{} || c.torque != Vector3{} ||
               c.angularImpulse != Vector3{};
    }
    static void ClearAccumulated(Rigidbody& r) {
        physics_detail::BodyCarry& c = carry(r);
        c.force = c.impulse = c.torque = c.angularImpulse = Vector3{};
    }
    // The velocities a body keeps while it is out of the world.
    static Vector3& storedVelocity(Rigidbody& r) { return carry(r).velocity; }
    static Vector3& storedAngularVelocity(Rigidbody& r) { return carry(r).angularVelocity; }
    static bool hasCenterOfMass(const Rigidbody& r) { return carry(r).hasCenterOfMass; }
    static Vector3 explicitCenterOfMass(const Rigidbody& r) { return carry(r).centerOfMass; }

  private:
    // What the body lent the world when it was made.
    static physics_detail::BodyCarry& carry(const Rigidbody& r) {
        return *static_cast<physics_detail::BodyCarry*>(RecordOf(r).lent);
    }
};

}  // namespace lf

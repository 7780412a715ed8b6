#pragma once
// The physics backend's access to the private state of its components, and to its record of
// each one, kept beside the component's handle slot.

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
        return {r.force_, r.impulse_, r.torque_, r.angularImpulse_};
    }
    static bool HasAccumulated(const Rigidbody& r) {
        return r.force_ != Vector3{} || r.impulse_ != Vector3{} || r.torque_ != Vector3{} ||
               r.angularImpulse_ != Vector3{};
    }
    static void ClearAccumulated(Rigidbody& r) {
        r.force_ = r.impulse_ = r.torque_ = r.angularImpulse_ = Vector3{};
    }
    // The velocities a body keeps while it is out of the world.
    static Vector3& storedVelocity(Rigidbody& r) { return r.velocity_; }
    static Vector3& storedAngularVelocity(Rigidbody& r) { return r.angularVelocity_; }
    static bool hasCenterOfMass(const Rigidbody& r) { return r.hasCenterOfMass_; }
    static Vector3 explicitCenterOfMass(const Rigidbody& r) { return r.centerOfMass_; }
};

}  // namespace lf

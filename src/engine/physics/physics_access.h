/*
 * Gives the physics world references into private component fields, so it can attach its records
 * and move state in and out without public setters. A record pointer is set on first entry and
 * nulled on release or when the world ends.
 */
#pragma once
// The physics backend's access to the private state of its components.

#include "engine/physics/records.h"
#include "platform/physics.h"

namespace lf {

class PhysicsAccess {
  public:
    static physics_detail::BodyRecord*& record(Rigidbody& r) { return r.record_; }
    static physics_detail::ColliderRecord*& record(Collider& c) { return c.record_; }
    static physics_detail::WheelRecord*& record(WheelCollider& w) { return w.record_; }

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
    // Runs after the forces are applied, and also for kinematic or removed bodies, so no old push
    // acts later.
    static void ClearAccumulated(Rigidbody& r) {
        r.force_ = r.impulse_ = r.torque_ = r.angularImpulse_ = Vector3{};
    }
    // The velocities a body keeps while it is out of the world.
    static Vector3& storedVelocity(Rigidbody& r) { return r.velocity_; }
    static Vector3& storedAngularVelocity(Rigidbody& r) { return r.angularVelocity_; }
    static bool hasCenterOfMass(const Rigidbody& r) { return r.hasCenterOfMass_; }
    // Unscaled: LayOut multiplies it by the lossy scale, so y 1 at scale 2 gives 2.
    static Vector3 explicitCenterOfMass(const Rigidbody& r) { return r.centerOfMass_; }
};

}  // namespace lf

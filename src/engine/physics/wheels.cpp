/*
 * Simulates a body's wheels as rays cast down from their mounts, turning suspension, motor, brakes
 * and tyre grip into impulses on the body. StepWheels probes the wheels first, then applies
 * suspension and drive, then solves sideways grip and brakes in sweeps, and last reads each
 * rolling wheel's speed from the slip that results. Contacts live for one call, while suspension
 * length and spin stay in the wheel records, where WheelPose picks them up. Both entry points need
 * the body's Bullet object to exist.
 */
#include "engine/physics/wheels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/ray_query.h"

namespace lf::physics_detail {

namespace {
constexpr int kMaxWheels = 16;  // more are left alone; cars have four
constexpr int kFrictionSweeps = 4;
constexpr float kMinDirection = 1e-6f;

// One grounded wheel during a step.
struct Contact {
    WheelRecord* wheel = nullptr;
    const btCollisionObject* ground = nullptr;
    btVector3 point, r, normal, forward, side;
    float sideMass = 0, forwardMass = 0;  // effective masses along the two directions
    float gripSide = 0, gripForward = 0;  // largest impulses this step
    float sideImpulse = 0, brakeImpulse = 0, brakeLimit = 0;
};

// Velocity gained along dir at offset r for each unit of impulse along dir: the inverse mass plus
// the share from turning. When r is parallel to dir the cross product is zero and only the inverse
// mass is left.
float InverseMassAt(const btRigidBody& rb, const btVector3& r, const btVector3& dir) {
    btVector3 angular = (rb.getInvInertiaTensorWorld() * r.cross(dir)).cross(r);
    return rb.getInvMass() + dir.dot(angular);
}

btVector3 GroundVelocity(const btCollisionObject* ground, const btVector3& point) {
    const btRigidBody* g = btRigidBody::upcast(ground);
    if (!g) return {0, 0, 0};
    return g->getVelocityInLocalPoint(point - g->getCenterOfMassPosition());
}

btVector3 SlipVelocity(const btRigidBody& rb, const Contact& c) {
    return rb.getVelocityInLocalPoint(c.r) - GroundVelocity(c.ground, c.point);
}

// Pushes the body, and the ground back when the ground is a body itself.
void Push(btRigidBody& rb, const Contact& c, const btVector3& impulse) {
    rb.applyImpulse(impulse, c.r);
    auto* g = const_cast<btRigidBody*>(btRigidBody::upcast(c.ground));
    if (g && !g->isStaticOrKinematicObject())
        g->applyImpulse(-impulse, c.point - g->getCenterOfMassPosition());
}

btQuaternion SteerRotation(float degrees) {
    return btQuaternion(btVector3(0, 1, 0), degrees * Mathf::Deg2Rad);
}

void Spin(WheelRecord& w, float dt) {
    // fmod keeps the angle within one turn, so it does not lose precision as the wheel rolls on:
    // 350 plus 20 gives 10.
    w.spinDegrees = std::fmod(w.spinDegrees + w.angularSpeed * dt * Mathf::Rad2Deg, 360.0f);
}

// In the air the wheel spins up under its motor and down under its brake.
void SpinFree(WheelRecord& w, float dt) {
    const WheelCollider& c = *w.comp;
    float inertia = 0.5f * c.mass() * c.radius() * c.radius();
    float torque = c.motorTorque() - std::copysign(c.brakeTorque(), w.angularSpeed);
    float next = w.angularSpeed + torque / inertia * dt;
    // A turning wheel is stopped by its brake, not driven backwards: a step from 2 to -3 gives a
    // negative product and ends at 0.
    if (c.brakeTorque() > 0 && next * w.angularSpeed < 0) next = 0;
    w.angularSpeed = next;
    Spin(w, dt);
}

// Casts the wheel's ray; on the ground fills the contact and its suspension load (N).
bool Probe(btCollisionWorld& world, const BodyRecord& body, WheelRecord& w, float weight,
           float slack, std::uint32_t layerMask, Contact& out, float& load) {
    const WheelCollider& c = *w.comp;
    const btRigidBody& rb = *body.body;
    const btTransform& xf = rb.getWorldTransform();
    const btVector3 up = xf.getBasis().getColumn(1);
    const btVector3 mount = xf * w.mount;
    const float travel = c.suspensionDistance();
    // The ray must reach the bottom of the tyre at full travel. With travel 0.3 and radius 0.4 it
    // is 0.7 long; a hit at 0.5 leaves the suspension 0.1 long, compressed by 0.2.
    const float reach = travel + c.radius();
    RayResult ray;
    w.grounded = CastRay(*world.getBroadphase(), mount, -up, reach, layerMask, &body, slack, ray);
    if (!w.grounded) {
        w.suspensionLength = travel;
        return false;
    }
    const float distance = ray.distance;
    w.suspensionLength = std::clamp(distance - c.radius(), 0.0f, travel);
    out.wheel = &w;
    out.ground = ray.object;
    out.point = mount - up * distance;
    out.r = out.point - rb.getCenterOfMassPosition();
    const btVector3 n = ray.normal;
    out.normal = n;

    // Weight share + spring about the target + damper; a suspension only pushes.
    float compression = travel - w.suspensionLength;
    // Positive while the body nears the ground, so the damper adds load then and takes it off on
    // rebound.
    float closing = -SlipVelocity(rb, out).dot(up);
    // Compressed exactly to its target, the spring adds nothing to the weight share. Compression
    // 0.2 with travel 0.3, target 0.5 and spring 20000 adds 20000 * (0.2 - 0.15) = 1000 N.
    load = weight + c.spring() * (compression - c.targetPosition() * travel) + c.damper() * closing;
    load = std::max(load, 0.0f);

    btQuaternion wheelRot = xf.getRotation() * w.mountRotation * SteerRotation(c.steerAngle());
    btVector3 forward = quatRotate(wheelRot, btVector3(0, 0, 1));
    forward -= n * n.dot(forward);
    // A wheel pointing along the normal has almost no length left in the ground plane, and
    // normalizing that could divide by zero.
    if (forward.length2() < kMinDirection) forward = n.cross(xf.getBasis().getColumn(0));
    out.forward = forward.normalized();
    out.side = n.cross(out.forward);
    out.sideMass = 1.0f / InverseMassAt(rb, out.r, out.side);
    out.forwardMass = 1.0f / InverseMassAt(rb, out.r, out.forward);
    return true;
}
}  // namespace

void StepWheels(btCollisionWorld& world, BodyRecord& body, float dt, float slack,
                std::uint32_t layerMask) {
    btRigidBody& rb = *body.body;
    // Static and kinematic bodies have no inverse mass, so the effective masses in Probe would
    // divide by zero.
    if (rb.isStaticOrKinematicObject() || body.wheels.empty() || dt <= 0) return;
    // Each spring carries an even share of the body's weight at its target position.
    float mass = rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() : 0.0f;
    // Wheels in the air count too: 1200 kg under 9.81 on four wheels is 2943 N each.
    float weight = mass * rb.getGravity().length() / static_cast<float>(body.wheels.size());

    std::array<Contact, kMaxWheels> contacts;
    std::array<btVector3, kMaxWheels> lifts;
    int grounded = 0;
    for (WheelRecord* w : body.wheels) {
        if (!w->comp || w->s.dead || grounded == kMaxWheels) continue;
        Contact& c = contacts[static_cast<std::size_t>(grounded)];
        float load = 0;
        if (!Probe(world, body, *w, weight, slack, layerMask, c, load)) {
            SpinFree(*w, dt);
            continue;
        }
        const WheelCollider& wc = *w->comp;
        c.gripSide = wc.sidewaysFriction() * load * dt;
        c.gripForward = wc.forwardFriction() * load * dt;
        c.brakeLimit = wc.brakeTorque() / wc.radius() * dt;
        lifts[static_cast<std::size_t>(grounded)] = c.normal * (load * dt);
        ++grounded;
    }
    // Every wheel pushes from the same state: suspension, then the motor's drive.
    for (int i = 0; i < grounded; ++i) {
        Contact& c = contacts[static_cast<std::size_t>(i)];
        const WheelCollider& wc = *c.wheel->comp;
        float drive =
            std::clamp(wc.motorTorque() / wc.radius() * dt, -c.gripForward, c.gripForward);
        Push(rb, c, lifts[static_cast<std::size_t>(i)] + c.forward * drive);
    }
    // Sideways grip and brakes hold velocities at the contacts, solved together.
    for (int sweep = 0; sweep < kFrictionSweeps; ++sweep) {
        for (int k = 0; k < grounded; ++k) {
            Contact& c = contacts[static_cast<std::size_t>(sweep % 2 ? grounded - 1 - k : k)];
            btVector3 v = SlipVelocity(rb, c);
            // The running total is clamped, not the change, so a later sweep can take back part of
            // an earlier push. A slip of 0.5 with a side mass of 300 asks for -150; a grip of 60
            // holds it to -60.
            float side =
                std::clamp(c.sideImpulse - v.dot(c.side) * c.sideMass, -c.gripSide, c.gripSide);
            float brake = std::clamp(c.brakeImpulse - v.dot(c.forward) * c.forwardMass,
                                     -c.brakeLimit, c.brakeLimit);
            Push(rb, c, c.side * (side - c.sideImpulse) + c.forward * (brake - c.brakeImpulse));
            c.sideImpulse = side;
            c.brakeImpulse = brake;
        }
    }
    // On the ground a wheel rolls with the road.
    for (int i = 0; i < grounded; ++i) {
        Contact& c = contacts[static_cast<std::size_t>(i)];
        // Read after the solve, so it includes what the brakes did: 10 m/s forward on a radius of
        // 0.4 gives 25 radians per second.
        c.wheel->angularSpeed = SlipVelocity(rb, c).dot(c.forward) / c.wheel->comp->radius();
        Spin(*c.wheel, dt);
    }
}

void WheelPose(const WheelRecord& w, Vector3& position, Quaternion& rotation) {
    const btTransform& xf = w.body->body->getWorldTransform();
    btVector3 up = xf.getBasis().getColumn(1);
    btVector3 hub = xf * w.mount - up * w.suspensionLength;
    btQuaternion spin(btVector3(1, 0, 0), w.spinDegrees * Mathf::Deg2Rad);
    // The rightmost rotation acts first: the wheel spins about its own axle, and steering,
    // mounting and the body then turn that axle.
    btQuaternion q =
        xf.getRotation() * w.mountRotation * SteerRotation(w.comp->steerAngle()) * spin;
    position = FromBt(hub);
    rotation = Quaternion::Normalize(FromBt(q));
}

}  // namespace lf::physics_detail

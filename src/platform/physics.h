#pragma once
// Rigid bodies, colliders, wheels, trigger volumes, collision events and ray casts.
//
// Units are metres, kilograms and seconds; +y is up. A Rigidbody moves its object and every
// collider below it (down to the next Rigidbody); a collider with no Rigidbody above it is
// static. Colliders carry the tag and layer of their own object. The physics runs in fixed
// steps of 0.02 s of game time; collision-enter and trigger-enter events are delivered after
// each step to the components of both objects involved (the collider's object and, when the
// body sits higher up, the body's object). Collision events need a dynamic body on one side:
// static and kinematic colliders pass each other by. A trigger reports any collider of a body,
// and a trigger carried by a body also reports the static colliders it moves into; a body
// never meets its own colliders.
//
// Values set on these components before their object enters the world (in a template's
// builder, say) are read when it enters; setting them afterwards updates the simulation.
//
// Moving or turning a transform that carries a body moves the body there at the next step,
// as a jump: its linear and angular velocities are kept. Hiding an object takes its colliders
// out of the world (a body keeps its velocities for when it is shown again); showing it puts
// them back where its transform is then. Ray casts see the world as of the last step.

#include <array>
#include <cstdint>

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class Rigidbody;
class Collider;
namespace physics_detail {
// What a body holds for the physics world between steps: its explicit centre of mass, its
// velocities while it is out of the world and the pushes gathered for the next step. The body
// lends it to the world (beside its handle slot) when it is made.
struct BodyCarry {
    bool hasCenterOfMass = false;
    Vector3 centerOfMass;
    Vector3 velocity;         // while out of the world
    Vector3 angularVelocity;  // while out of the world
    Vector3 force;            // newtons for the next step
    Vector3 impulse;          // newton-seconds for the next step
    Vector3 torque;
    Vector3 angularImpulse;
};
}  // namespace physics_detail

enum class ForceMode {
    Force,           // newtons, spread over the next fixed step
    Impulse,         // newton-seconds, at the next fixed step
    VelocityChange,  // metres per second, whatever the mass
    Acceleration,    // metres per second squared over the next fixed step, whatever the mass
};

// Axes along and about which a body may not move (world axes).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                             static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (set & bits) != RigidbodyConstraints::None;
}

// How a body meets what lies in its way. Continuous sweeps a body that moves further in a
// step than half its thinnest side, so that it cannot pass through a thin wall between two
// steps; Discrete only looks where it is after each step, for bodies that never move fast
// enough to tunnel through anything (it costs a sweep or two less per step).
enum class CollisionDetectionMode { Continuous, Discrete };

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // unit, from the other collider towards thisCollider
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;  // negative while the two overlap
};

// What a collision-enter callback receives. Fixed capacity: building one allocates nothing.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Transform* transform = nullptr;    // its object's transform
    Rigidbody* rigidbody = nullptr;    // the body it belongs to; null for a static collider
    // The other's velocity minus the receiver's, as they were just before the impact.
    Vector3 relativeVelocity;
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;

    // Contact i, for 0 <= i < contactCount (out-of-range indices give the last one).
    const ContactPoint& GetContact(int i) const {
        int last = contactCount > 0 ? contactCount - 1 : 0;
        return contacts[static_cast<std::size_t>(i < 0 ? 0 : (i > last ? last : i))];
    }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;  // unit, facing the ray's origin side of the surface
    float distance = 0;
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

// The physics service (Engine::physics()).
class Physics {
  public:
    static constexpr std::uint32_t kAllLayers = ~0u;
    // Colliders nearer to each other than this are in contact. A body held further than this
    // above a surface (its height locked) has no contact with it, and costs nothing for it.
    static constexpr float kContactOffset = 0.02f;

    virtual ~Physics() = default;

    // The first collider on a layer in layerMask that the ray meets within maxDistance.
    // Trigger volumes are ignored, and so is any collider the ray starts inside.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance = Mathf::Infinity, std::uint32_t layerMask = kAllLayers) {
        return CastRay(origin, direction, hit, maxDistance, layerMask);
    }
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                 std::uint32_t layerMask = kAllLayers) {
        RaycastHit ignored;
        return CastRay(origin, direction, ignored, maxDistance, layerMask);
    }

    virtual Vector3 gravity() const = 0;
    virtual void setGravity(Vector3 g) = 0;

    // Two layers whose colliders pass through each other, both ways: no contacts, no events
    // (a trigger on one does not report colliders of the other), and the wheels of a body on
    // one do not stand on colliders of the other. Rays are not affected. Pairs already
    // touching keep touching until they part.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true) {
        if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
        const std::uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
        auto& m1 = layerMasks_[static_cast<std::size_t>(layer1)];
        auto& m2 = layerMasks_[static_cast<std::size_t>(layer2)];
        m1 = ignore ? (m1 & ~b2) : (m1 | b2);
        m2 = ignore ? (m2 & ~b1) : (m2 | b1);
    }
    bool GetIgnoreLayerCollision(int layer1, int layer2) const {
        return ((LayerCollisionMask(layer1) >> layer2) & 1u) == 0;
    }
    // The layers that colliders on `layer` meet.
    std::uint32_t LayerCollisionMask(int layer) const {
        return layer < 0 || layer > 31 ? kAllLayers : layerMasks_[static_cast<std::size_t>(layer)];
    }

  protected:
    virtual bool CastRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask) = 0;

  private:
    std::array<std::uint32_t, 32> layerMasks_ = [] {
        std::array<std::uint32_t, 32> all{};
        all.fill(kAllLayers);
        return all;
    }();
};

class Rigidbody final : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kg);  // values at or below 0 are taken as 1e-3
    // Linear drag: each step the velocity shrinks by drag x 0.02 of itself (to 0 at most).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body follows its transform and pushes dynamic bodies aside; forces and
    // velocities set on it are ignored.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);

    // Adds to what the next fixed step applies; forces added in several frames before that
    // step add up, and are cleared once applied.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Newton-metres about the world axes, like AddForce. Acceleration and VelocityChange need
    // the body's inertia, so they do nothing before the body has entered the world.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    RigidbodyConstraints constraints() const { return constraints_; }
    // Freezing a position axis also stops motion along it at once.
    void setConstraints(RigidbodyConstraints c);

    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);

    // In the object's local space. Until set, the centre of the colliders' volume.
    Vector3 centerOfMass() const;
    void setCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose as the simulation holds it.
    Vector3 position() const;
    Quaternion rotation() const;

    // Bodies never fall asleep here (every event the game waits for must keep arriving), so
    // these exist for completeness: WakeUp does nothing and IsSleeping is always false.
    void WakeUp() {}
    bool IsSleeping() const { return false; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Changed(bool rebuild);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Continuous;
    physics_detail::BodyCarry carry_;
};

class Collider : public Component {
  public:
    enum class Shape { Box, Sphere, Capsule };

    ~Collider() override;

    Shape shape() const { return shape_; }
    // A trigger volume reports what enters it and stops nothing.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    // Offset of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    // Surface material: friction coefficient and bounciness (0..1). Two surfaces in contact
    // use the mean of their values. A body's colliders share the values of its first one.
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    explicit Collider(Shape s) : shape_(s) {}
    void ShapeChanged() { Changed(true); }

  private:
    void Changed(bool rebuild);

    Shape shape_;
    bool isTrigger_ = false;
    Vector3 center_;
    float friction_ = 0.6f;
    float bounciness_ = 0;
};

class BoxCollider final : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    Vector3 size() const { return size_; }
    void setSize(Vector3 s);

  private:
    Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
  public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius() const { return radius_; }
    void setRadius(float r);

  private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    float radius() const { return radius_; }
    void setRadius(float r);
    // End to end, caps included.
    float height() const { return height_; }
    void setHeight(float h);
    // Axis of the capsule in local space: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// A ray-cast wheel on a child object of a car body. The wheel hangs from its object's
// position along the body's down axis, up to suspensionDistance, and touches the ground with
// the bottom of a circle of the given radius.
class WheelCollider final : public Component {
  public:
    WheelCollider() = default;
    ~WheelCollider() override;

    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r > 0.01f ? r : 0.01f; }
    // Longest travel of the suspension below the wheel's object, metres.
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float d) { suspensionDistance_ = d > 0 ? d : 0; }
    // Spring (newtons per metre) and damper (newton-seconds per metre). The spring carries
    // the body's share of its weight at targetPosition: 0 = fully extended, 1 = compressed.
    float spring() const { return spring_; }
    void setSpring(float k) { spring_ = k > 0 ? k : 0; }
    float damper() const { return damper_; }
    void setDamper(float c) { damper_ = c > 0 ? c : 0; }
    float targetPosition() const { return targetPosition_; }
    void setTargetPosition(float t) { targetPosition_ = Mathf::Clamp01(t); }
    // Grip: the largest friction force along (forward) and across (sideways) the wheel, as
    // a multiple of the load on the wheel.
    float forwardFriction() const { return forwardFriction_; }
    void setForwardFriction(float mu) { forwardFriction_ = mu > 0 ? mu : 0; }
    float sidewaysFriction() const { return sidewaysFriction_; }
    void setSidewaysFriction(float mu) { sidewaysFriction_ = mu > 0 ? mu : 0; }
    // Mass of the wheel itself (kg): how fast it spins up in the air.
    float mass() const { return mass_; }
    void setMass(float kg) { mass_ = kg > 0.01f ? kg : 0.01f; }

    // Degrees about the body's up axis; positive turns the wheel towards +x.
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float deg) { steerAngle_ = deg; }
    // Newton-metres; positive drives forward (force = torque / radius at the ground).
    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float t) { motorTorque_ = t; }
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float t) { brakeTorque_ = t > 0 ? t : 0; }

    // Where the visible wheel goes: the hub on the suspension, turned by steering and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    bool isGrounded() const;
    // Revolutions per minute, positive rolling forward.
    float rpm() const;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    float spring_ = 35000;
    float damper_ = 4500;
    float targetPosition_ = 0.5f;
    float forwardFriction_ = 1;
    float sidewaysFriction_ = 1;
    float mass_ = 20;
    float steerAngle_ = 0;
    float motorTorque_ = 0;
    float brakeTorque_ = 0;
};

}  // namespace lf

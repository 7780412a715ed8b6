#pragma once
// The physics world's bookkeeping for each Rigidbody, Collider and WheelCollider. A record
// lives as long as its component and a little longer: when the component goes, the record is
// marked dead and freed at the next safe point (never while events are being delivered).
// Records and their lists come from the engine's recycler, as objects and components do.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/recycler.h"
#include "engine/physics/bullet_math.h"
#include "platform/physics.h"

namespace lf {
class PhysicsWorld;
}

namespace lf::physics_detail {

struct BodyRecord;

// State shared by the three kinds of record.
struct RecordState {
    PhysicsWorld* world = nullptr;
    std::uint32_t id = 0;  // registration order; orders events and pairs
    bool wanted = false;   // the component is enabled on an active object
    bool inWorld = false;  // Bullet knows about it
    bool queued = false;   // waiting for the next flush
    bool rebuild = false;  // its settings changed: take it out and put it back
    bool dead = false;     // its component is gone
};

// A collider's shape in its own frame, sizes already scaled by its object's scale.
struct ShapeDims {
    Collider::Shape kind = Collider::Shape::Box;
    btVector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                      // sphere and capsule
    float halfLength = 0.5f;                  // capsule: half the straight part
    int axis = 1;                             // capsule
};

template <class T>
using RecordList = std::vector<T*, recycler::Allocator<T*>>;

struct ColliderRecord : recycler::Recycled {
    RecordState s;
    Collider* comp = nullptr;
    bool trigger = false;  // as registered
    ShapeDims dims;
    std::unique_ptr<btCollisionShape> shape;
    // A static collider's own object, or a trigger's when a body carries it.
    std::unique_ptr<btCollisionObject> object;
    BodyRecord* body = nullptr;                       // the body that carries it
    btTransform offset = btTransform::getIdentity();  // its frame in the body's frame
    float volume = 0;
    // Static colliders: the object's pose the last time Bullet was told of it.
    Vector3 syncedPosition;
    Quaternion syncedRotation;
};

struct WheelRecord : recycler::Recycled {
    RecordState s;
    WheelCollider* comp = nullptr;
    BodyRecord* body = nullptr;
    btVector3 mount{0, 0, 0};  // the wheel's top point in the body frame
    btQuaternion mountRotation = btQuaternion::getIdentity();  // the wheel object's, in it
    float suspensionLength = 0;  // current distance from the mount down to the hub
    bool grounded = false;
    float spinDegrees = 0;
    float angularSpeed = 0;  // radians per second about the axle
};

struct BodyRecord : recycler::Recycled {
    RecordState s;
    Rigidbody* comp = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> offsetShape;  // a single solid off the centre of mass
    RecordList<ColliderRecord> colliders;           // carried colliders, by id
    RecordList<ColliderRecord> solids;              // the compound's children, in child order
    RecordList<WheelRecord> wheels;                 // by id
    bool kinematic = false;                         // as registered
    // A single solid is the body's shape itself (moved off the centre of mass when need be):
    // compound shapes cost Bullet heap allocations for every new pair.
    bool direct = false;
    bool shapeDirty = false;  // children, centre of mass or wheels changed
    // The body frame's origin (the centre of mass) in the object's frame, world units.
    btVector3 comOffset{0, 0, 0};
    btVector3 unitInertia{1, 1, 1};  // principal inertia per kilogram
    float reach = 0;                 // farthest point of its shape from the centre of mass
    // The object's pose the last time it was written or read.
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    btVector3 velocityBeforeStep{0, 0, 0};
};

// Which record a Bullet collision object and child index stand for (null if none).
ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex);
BodyRecord* BodyOf(const btCollisionObject* object);

}  // namespace lf::physics_detail

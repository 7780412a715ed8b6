#pragma once
// The physics world: Bullet behind the platform's Physics service and physics components.
//
// Added to the runtime as a subsystem (runtime.SetPhysics(&world) too). Each fixed step it
// takes in what the game changed (objects shown, hidden, created or destroyed, transforms
// moved, forces added), steps Bullet once by the fixed step, writes the bodies' poses back to
// their transforms, and delivers the collision-enter and trigger-enter events of the step in
// the order of the colliders' registration.
//
// Components enter and leave the world lazily: their OnEnable and OnDisable only queue them,
// and the queue is worked off at the start of the next step or ray cast. So the order in which
// a body and its colliders are enabled does not matter, and values set right after creation
// are the ones the simulation starts with.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/subsystem.h"
#include "platform/engine.h"
#include "platform/physics.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btCollisionShape;
class btRigidBody;
class btTransform;
struct btOverlapFilterCallback;

namespace lf {

namespace physics_detail {
class ContactTracker;
struct BodyRecord;
struct ColliderRecord;
struct WheelRecord;
}  // namespace physics_detail

class PhysicsWorld final : public Subsystem, public Physics {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the runtime that made an object, or null when it has none.
    static PhysicsWorld* Of(const GameObject& object);

    void FixedStep(float fixedDelta) override;
    void EndFrame() override;
    void SceneLoaded() override;

    Vector3 gravity() const override;
    void setGravity(Vector3 g) override;

    // For benchmarks: Bullet's own step of this world with nothing around it.
    void StepBulletOnly(float fixedDelta);
    // What is in the simulation now (after the queued changes are worked off).
    int bodyCount();
    int staticColliderCount();
    // Bullet's contact manifolds with a point after the last step, and their points.
    int manifoldCount() const;
    int contactPointCount() const;

    // ---- for the components ----
    void Enter(Rigidbody& body);
    void Enter(Collider& collider);
    void Enter(WheelCollider& wheel);
    void Leave(physics_detail::BodyRecord& record);
    void Leave(physics_detail::ColliderRecord& record);
    void Leave(physics_detail::WheelRecord& record);
    // The component is going away; its record is dropped at the next safe point.
    void Release(physics_detail::BodyRecord& record);
    void Release(physics_detail::ColliderRecord& record);
    void Release(physics_detail::WheelRecord& record);
    // Settings changed. A rebuild takes the thing out and puts it back; otherwise the
    // simulation is updated in place.
    void Changed(physics_detail::BodyRecord& record, bool rebuild);
    void Changed(physics_detail::ColliderRecord& record, bool rebuild);
    // Works off the queue of components entering and leaving.
    void Flush();
    // The Bullet body of a record that is in the simulation, after flushing.
    btRigidBody* LiveBody(physics_detail::BodyRecord* record);
    // The body's pose as the game sees it (the object's, not the centre of mass's).
    void ObjectPose(const physics_detail::BodyRecord& record, Vector3& position,
                    Quaternion& rotation) const;

  protected:
    bool CastRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask) override;

  private:
    // Flush, in three passes: out, in, then rebuild the bodies whose parts changed.
    void RemoveBody(physics_detail::BodyRecord& b);
    void RemoveCollider(physics_detail::ColliderRecord& c);
    void RemoveWheel(physics_detail::WheelRecord& w);
    void WarmUp();
    void ReserveBroadphase();
    void MakeBulletBody(physics_detail::BodyRecord& b);
    void AddBody(physics_detail::BodyRecord& b);
    void PrepareQueuedShapes(bool wantedToo);
    void PrepareShape(physics_detail::ColliderRecord& c);
    void AddCollider(physics_detail::ColliderRecord& c);
    void AddWheel(physics_detail::WheelRecord& w);
    void RebuildBody(physics_detail::BodyRecord& b);
    void LayOut(physics_detail::BodyRecord& b, const btTransform& objectXf);
    void Reshape(physics_detail::BodyRecord& b);
    void AdoptChildren(physics_detail::BodyRecord& b);
    physics_detail::BodyRecord* NearestBody(const Component& c) const;
    void AddStandalone(physics_detail::ColliderRecord& c);
    void ApplyBodySettings(physics_detail::BodyRecord& b);
    void ApplyMaterial(physics_detail::ColliderRecord& c);
    void FreeDeadRecords();

    // The step.
    void SetStepLength(float dt);
    void SyncFromTransforms();
    void SyncBody(physics_detail::BodyRecord& b);
    void SyncStatic(physics_detail::ColliderRecord& c);
    void ApplyAccumulated();
    void WriteBack(float dt);
    static void BeforeBulletStep(btDynamicsWorld* world, float dt);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<physics_detail::ContactTracker> contacts_;

    std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodyRecords_;
    std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliderRecords_;
    std::vector<std::unique_ptr<physics_detail::WheelRecord>> wheelRecords_;
    std::vector<physics_detail::BodyRecord*> bodies_;       // in the simulation, by entry
    std::vector<physics_detail::ColliderRecord*> statics_;  // standalone, by entry
    std::vector<physics_detail::BodyRecord*> queuedBodies_;
    std::vector<physics_detail::ColliderRecord*> queuedColliders_;
    std::vector<physics_detail::WheelRecord*> queuedWheels_;
    std::vector<physics_detail::ColliderRecord*> homeless_;  // carried by a body that left
    std::vector<physics_detail::WheelRecord*> homelessWheels_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::vector<Collider*> scratchColliders_;
    std::vector<WheelCollider*> scratchWheels_;
    std::uint32_t nextId_ = 1;
    bool pending_ = false;
    bool anyDead_ = false;
    // How far a body may have moved since Bullet last updated its bounding box (it does so
    // before it moves them): ray queries widen their broad-phase test by this much.
    float lag_ = 0;
    float stepLength_ = 0.02f;
};

}  // namespace lf

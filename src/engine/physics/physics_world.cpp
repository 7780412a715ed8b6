#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/bullet_maths.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/contacts.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/ray_query.h"
#include "engine/physics/records.h"
#include "engine/physics/shapes.h"
#include "engine/physics/solver.h"
#include "engine/physics/wheels.h"

namespace lf {

using namespace physics_detail;

namespace {

constexpr float kGravity = -9.81f;
constexpr float kMaxRayLength = 1e5f;
// A body without solid colliders still needs some inertia: that of a 0.5 m ball, per kg.
constexpr float kFallbackUnitInertia = 0.1f;
constexpr float kMinUnitInertia = 1e-4f;

// Two surfaces in contact use the mean of their values (Bullet's default multiplies them).
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// The layer a Bullet object stands for: its body's object, or its collider's.
int LayerOf(const btCollisionObject& o) {
    if (o.getUserIndex() == kOwnerBody)
        return static_cast<const BodyRecord*>(o.getUserPointer())->comp->gameObject().layer();
    if (o.getUserIndex() == kOwnerCollider)
        return static_cast<const ColliderRecord*>(o.getUserPointer())->comp->gameObject().layer();
    return -1;
}

// Groups and masks, no pairs between a body and the triggers it carries, and none between
// layers told to ignore each other (triggers included).
class PairFilter final : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const Physics& physics) : physics_(physics) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int owner0 = o0->getUserIndex2();
        int owner1 = o1->getUserIndex2();
        if (owner0 > 0 && owner0 == owner1) return false;
        const int l0 = LayerOf(*o0), l1 = LayerOf(*o1);
        return l0 < 0 || l1 < 0 || !physics_.GetIgnoreLayerCollision(l0, l1);
    }

  private:
    const Physics& physics_;
};

// Bullet damps by a fraction per second; our drag takes drag x dt of the velocity each step.
float BulletDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - Mathf::Pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

template <class R>
void Enqueue(R& record, std::vector<R*>& queue, bool& pending) {
    pending = true;
    if (record.s.queued) return;
    record.s.queued = true;
    queue.push_back(&record);
}

template <class List, class R>
void InsertById(List& list, R* r) {
    auto at = std::lower_bound(list.begin(), list.end(), r,
                               [](const R* x, const R* y) { return x->s.id < y->s.id; });
    list.insert(at, r);
}

template <class List, class R>
void Erase(List& list, R* r) {
    auto at = std::find(list.begin(), list.end(), r);
    if (at != list.end()) list.erase(at);
}

template <class R, class C>
R& MakeRecord(std::vector<std::unique_ptr<R>>& pool, C& comp, PhysicsWorld* world,
              std::uint32_t& nextId) {
    pool.push_back(std::make_unique<R>());
    R& r = *pool.back();
    r.comp = &comp;
    r.s.world = world;
    r.s.id = nextId++;
    return r;
}

btVector3 LinearFactor(RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return {HasAny(c, RC::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(c, RC::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(c, RC::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 AngularFactor(RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return {HasAny(c, RC::FreezeRotationX) ? 0.0f : 1.0f,
            HasAny(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
            HasAny(c, RC::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Principal inertia per kilogram of the solids about the body's centre of mass, with the
// mass spread by volume. Only the diagonal is kept: Bullet's bodies take no other.
btVector3 UnitInertia(const RecordList<ColliderRecord>& solids) {
    float total = 0;
    for (const ColliderRecord* c : solids) total += c->volume;
    if (solids.empty() || total <= 0)
        return {kFallbackUnitInertia, kFallbackUnitInertia, kFallbackUnitInertia};
    btVector3 sum(0, 0, 0);
    for (const ColliderRecord* c : solids) {
        float share = c->volume / total;
        btVector3 own;
        c->shape->calculateLocalInertia(share, own);
        const btMatrix3x3& r = c->offset.getBasis();
        const btVector3& p = c->offset.getOrigin();
        for (int i = 0; i < 3; ++i) {
            float rotated = r[i][0] * r[i][0] * own[0] + r[i][1] * r[i][1] * own[1] +
                            r[i][2] * r[i][2] * own[2];
            sum[i] += rotated + share * (p.length2() - p[i] * p[i]);
        }
    }
    return {std::max(sum[0], kMinUnitInertia), std::max(sum[1], kMinUnitInertia),
            std::max(sum[2], kMinUnitInertia)};
}

bool IsIdentity(const btTransform& t) {
    constexpr float kEpsilon = 1e-6f;
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < kEpsilon * kEpsilon &&
           std::fabs(std::fabs(q.w()) - 1.0f) < kEpsilon;
}

// The pose of a component's object relative to a body's object, world units.
btTransform RelativeTo(const btTransform& bodyObject, const Transform& t) {
    return bodyObject.inverse() * MakeTransform(t.position(), t.rotation());
}

}  // namespace

// ================================================================ set-up

PhysicsWorld::PhysicsWorld()
    : config_((UseRecyclerForBullet(), UseOurMathsForBullet(),
               std::make_unique<btDefaultCollisionConfiguration>())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<Solver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      pairFilter_(std::make_unique<PairFilter>(*this)),
      emptyShape_(std::make_unique<btEmptyShape>()),
      contacts_(std::make_unique<ContactTracker>()) {
    world_->setGravity(btVector3(0, kGravity, 0));
    // Static things are re-boxed when they move; only moving things need it every step.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    // Wheels push at the start of each of Bullet's steps, inside its step like any action.
    world_->setInternalTickCallback(&PhysicsWorld::BeforeBulletStep, this, true);
    // The distance at which colliders count as touching, which the game may rely on.
    gContactBreakingThreshold = Physics::kContactOffset;
    // The broad phase fattens each moving box by this much so that a body at rest does not
    // update the tree every step. Bodies here move metres a second and update it every step
    // anyway; a thin margin keeps a body gliding just above the road (traffic) from pairing
    // with it at all.
    gDbvtMargin = Physics::kContactOffset * 0.25f;
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
    WarmUp();
}

namespace {
// A busier moment than a level has: bodies in the world at once, each touching its neighbours.
constexpr int kBusyColumns = 16;
constexpr int kBusyRows = 16;
constexpr int kBusyBodies = kBusyColumns * kBusyRows;
}  // namespace

// The first time the simulation gets as busy as it will ever be, Bullet grows its arrays
// (solver pools, islands, pairs) and takes blocks for proxies, tree nodes and contacts; in a
// long run that moment can come an hour in. The world goes through a busier moment than a level
// ever has once, when it is made, far from everything, so its arrays have their room for good.
// A quarter of the crowd are compounds of one to eight parts, as our bodies are, each among boxes
// only: a compound touching a box keeps a list of its parts' contacts, whose size is the part
// count. Past the first, the parts are small balls inside the box, so they add no contacts to
// solve (two compounds touching would cost parts times parts, for nothing the game needs).
void PhysicsWorld::WarmUp() {
    constexpr int kColumns = kBusyColumns;
    constexpr int kRows = kBusyRows;  // each box touches its eight neighbours: about 900 pairs
    constexpr int kMostParts = 8;
    constexpr float kSpacing = 0.9f;
    const btVector3 faraway(1e5f, -1e5f, 1e5f);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btSphereShape ball(0.1f);
    btVector3 inertia;
    box.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    for (int parts = 1; parts <= kMostParts; ++parts) {
        compounds.push_back(std::make_unique<btCompoundShape>(false));  // as our bodies are
        compounds.back()->addChildShape(btTransform::getIdentity(), &box);
        for (int p = 1; p < parts; ++p)
            compounds.back()->addChildShape(btTransform::getIdentity(), &ball);
    }
    std::vector<std::unique_ptr<btRigidBody>> crowd;
    crowd.reserve(kColumns * kRows);
    for (int i = 0; i < kColumns * kRows; ++i) {
        const bool compound = i % kColumns % 2 == 0 && i / kColumns % 2 == 0;
        btCollisionShape* shape = &box;
        if (compound) shape = compounds[static_cast<std::size_t>(i / 2 % kMostParts)].get();
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(
            faraway + btVector3(float(i % kColumns) * kSpacing, float(i / kColumns) * kSpacing, 0));
        crowd.push_back(std::make_unique<btRigidBody>(info));
        world_->addRigidBody(crowd.back().get(), kGroupDynamic, kMaskDynamic);
    }
    world_->stepSimulation(stepLength_, 1, stepLength_);
    for (auto& body : crowd) world_->removeRigidBody(body.get());
    // The broad phase starts over as if new (its proxy ids, stages and tree paths order the
    // pairs), so the warm-up leaves no trace in the simulation.
    broadphase_->resetPool(dispatcher_.get());
    // Our own lists of what is in the simulation get the same room.
    const std::size_t busy = crowd.size();
    bodies_.reserve(busy);
    statics_.reserve(busy);
    queuedBodies_.reserve(busy);
    queuedColliders_.reserve(busy);
    queuedWheels_.reserve(busy);
    homeless_.reserve(busy);
    homelessWheels_.reserve(busy);
    retiredShapes_.reserve(busy);
    ReserveBroadphase();
}

// Broad-phase proxies share a size class of the Bullet pool with box and capsule shapes, which a
// scene makes by the hundred for its pooled copies, and tree nodes share theirs with small
// arrays. So once a scene is built, enough of those blocks are made free again for a busy
// moment: as many things as the warm-up had in the world, each bringing its own shape along.
void PhysicsWorld::ReserveBroadphase() {
    constexpr int kProxies = 2 * kBusyBodies;  // a proxy and a shape each
    constexpr int kNodes = 2 * kBusyBodies;    // leaves and branches
    void* blocks[kProxies + kNodes];
    for (int i = 0; i < kProxies; ++i) blocks[i] = btAlignedAlloc(sizeof(btDbvtProxy), 16);
    for (int i = kProxies; i < kProxies + kNodes; ++i)
        blocks[i] = btAlignedAlloc(sizeof(btDbvtNode), 16);
    for (void* block : blocks) btAlignedFree(block);
}

// The scene's shapes are made first, since they take blocks of the size the reserve is for.
void PhysicsWorld::SceneLoaded() {
    PrepareQueuedShapes(true);
    ReserveBroadphase();
    // Room for what play makes beyond the load: a boss, a wreck, a busier stretch of road.
    KeepBulletHeadroom();
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world stop talking to it.
    for (auto& b : bodyRecords_) {
        if (b->comp) PhysicsAccess::record(*b->comp) = nullptr;
        if (b->body && b->body->isInWorld()) world_->removeRigidBody(b->body.get());
    }
    for (auto& c : colliderRecords_) {
        if (c->comp) PhysicsAccess::record(*c->comp) = nullptr;
        if (c->object && c->object->getBroadphaseHandle())
            world_->removeCollisionObject(c->object.get());
    }
    for (auto& w : wheelRecords_)
        if (w->comp) PhysicsAccess::record(*w->comp) = nullptr;
}

PhysicsWorld* PhysicsWorld::Of(const GameObject& object) {
    return RuntimeOf(object).GetSubsystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(world_->getGravity());
}

void PhysicsWorld::setGravity(Vector3 g) {
    world_->setGravity(ToBt(g));
}

int PhysicsWorld::bodyCount() {
    Flush();
    return static_cast<int>(bodies_.size());
}

int PhysicsWorld::staticColliderCount() {
    Flush();
    return static_cast<int>(statics_.size());
}

int PhysicsWorld::manifoldCount() const {
    return contacts_->manifolds();
}

int PhysicsWorld::contactPointCount() const {
    return contacts_->points();
}

// ================================================================ what the components say

// A body gets its Bullet objects when it is made, with its object, not the first time it enters
// the world: a pooled copy is made when its level loads and may first be shown an hour later.
void PhysicsWorld::Enter(Rigidbody& body) {
    auto r = PhysicsAccess::record(body);
    if (!r) {
        r = &MakeRecord(bodyRecords_, body, this, nextId_);
        MakeBulletBody(*r);
    }
    r->s.wanted = true;
    Enqueue(*r, queuedBodies_, pending_);
}

void PhysicsWorld::Enter(Collider& collider) {
    auto r = PhysicsAccess::record(collider);
    if (!r) r = &MakeRecord(colliderRecords_, collider, this, nextId_);
    r->s.wanted = true;
    Enqueue(*r, queuedColliders_, pending_);
}

void PhysicsWorld::Enter(WheelCollider& wheel) {
    auto r = PhysicsAccess::record(wheel);
    if (!r) r = &MakeRecord(wheelRecords_, wheel, this, nextId_);
    r->s.wanted = true;
    Enqueue(*r, queuedWheels_, pending_);
}

void PhysicsWorld::Leave(BodyRecord& r) {
    r.s.wanted = false;
    Enqueue(r, queuedBodies_, pending_);
}

void PhysicsWorld::Leave(ColliderRecord& r) {
    r.s.wanted = false;
    Enqueue(r, queuedColliders_, pending_);
}

void PhysicsWorld::Leave(WheelRecord& r) {
    r.s.wanted = false;
    Enqueue(r, queuedWheels_, pending_);
}

void PhysicsWorld::Release(BodyRecord& r) {
    if (r.comp) PhysicsAccess::record(*r.comp) = nullptr;
    r.comp = nullptr;
    r.s.dead = true;
    anyDead_ = true;
    Leave(r);
}

void PhysicsWorld::Release(ColliderRecord& r) {
    if (r.comp) PhysicsAccess::record(*r.comp) = nullptr;
    r.comp = nullptr;
    r.s.dead = true;
    anyDead_ = true;
    Leave(r);
}

void PhysicsWorld::Release(WheelRecord& r) {
    if (r.comp) PhysicsAccess::record(*r.comp) = nullptr;
    r.comp = nullptr;
    r.s.dead = true;
    anyDead_ = true;
    Leave(r);
}

void PhysicsWorld::Changed(BodyRecord& r, bool rebuild) {
    if (!r.s.inWorld) return;  // read when it enters
    if (rebuild) {
        r.shapeDirty = true;
        pending_ = true;
    } else {
        ApplyBodySettings(r);
    }
}

void PhysicsWorld::Changed(ColliderRecord& r, bool rebuild) {
    if (!r.s.inWorld) return;
    if (rebuild) {
        r.s.rebuild = true;
        Enqueue(r, queuedColliders_, pending_);
    } else {
        ApplyMaterial(r);
    }
}

btRigidBody* PhysicsWorld::LiveBody(BodyRecord* r) {
    if (!r) return nullptr;
    Flush();
    return r->s.inWorld ? r->body.get() : nullptr;
}

void PhysicsWorld::ObjectPose(const BodyRecord& r, Vector3& position, Quaternion& rotation) const {
    const btTransform& xf = r.body->getWorldTransform();
    position = FromBt(xf.getOrigin() - xf.getBasis() * r.comOffset);
    rotation = FromBt(xf.getRotation());
}

// ================================================================ flush

void PhysicsWorld::Flush() {
    if (!pending_) return;
    pending_ = false;
    // Out first, so that a collider can move to another body or become static in one go.
    for (BodyRecord* b : queuedBodies_)
        if (b->s.inWorld && !b->s.wanted) RemoveBody(*b);
    for (ColliderRecord* c : queuedColliders_)
        if (c->s.inWorld && (!c->s.wanted || c->s.rebuild)) RemoveCollider(*c);
    for (WheelRecord* w : queuedWheels_)
        if (w->s.inWorld && !w->s.wanted) RemoveWheel(*w);
    PrepareQueuedShapes(false);
    // Then in: bodies before the colliders and wheels that may hang from them.
    for (BodyRecord* b : queuedBodies_)
        if (!b->s.inWorld && b->s.wanted) AddBody(*b);
    for (ColliderRecord* c : queuedColliders_) {
        c->s.rebuild = false;
        if (!c->s.inWorld && c->s.wanted) AddCollider(*c);
    }
    for (std::size_t i = 0; i < homeless_.size(); ++i)
        if (!homeless_[i]->s.inWorld && homeless_[i]->s.wanted) AddCollider(*homeless_[i]);
    for (WheelRecord* w : queuedWheels_)
        if (!w->s.inWorld && w->s.wanted) AddWheel(*w);
    for (std::size_t i = 0; i < homelessWheels_.size(); ++i)
        if (!homelessWheels_[i]->s.inWorld && homelessWheels_[i]->s.wanted)
            AddWheel(*homelessWheels_[i]);
    for (BodyRecord* b : bodies_)
        if (b->shapeDirty) RebuildBody(*b);

    for (BodyRecord* b : queuedBodies_) b->s.queued = false;
    for (ColliderRecord* c : queuedColliders_) c->s.queued = false;
    for (WheelRecord* w : queuedWheels_) w->s.queued = false;
    queuedBodies_.clear();
    queuedColliders_.clear();
    queuedWheels_.clear();
    homeless_.clear();
    homelessWheels_.clear();
    retiredShapes_.clear();
}

void PhysicsWorld::RemoveBody(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (body.isInWorld()) world_->removeRigidBody(&body);
    if (b.comp) {
        // A hidden body keeps its velocities for when it is shown again.
        PhysicsAccess::storedVelocity(*b.comp) = FromBt(body.getLinearVelocity());
        PhysicsAccess::storedAngularVelocity(*b.comp) = FromBt(body.getAngularVelocity());
        PhysicsAccess::ClearAccumulated(*b.comp);
    }
    for (ColliderRecord* c : b.colliders) {
        if (c->object && c->object->getBroadphaseHandle())
            world_->removeCollisionObject(c->object.get());
        c->body = nullptr;
        c->s.inWorld = false;
        if (c->s.wanted) homeless_.push_back(c);
    }
    for (WheelRecord* w : b.wheels) {
        w->body = nullptr;
        w->s.inWorld = false;
        w->grounded = false;
        if (w->s.wanted) homelessWheels_.push_back(w);
    }
    b.colliders.clear();
    b.solids.clear();
    b.wheels.clear();
    // A body that is only hidden keeps its Bullet objects for when it is shown again (pooled
    // vehicles come and go all the time).
    if (b.s.dead) {
        b.body.reset();
        b.compound.reset();
    }
    if (b.offsetShape) retiredShapes_.push_back(std::move(b.offsetShape));
    b.shapeDirty = false;
    b.s.inWorld = false;
    Erase(bodies_, &b);
}

void PhysicsWorld::RemoveCollider(ColliderRecord& c) {
    if (c.object && c.object->getBroadphaseHandle()) world_->removeCollisionObject(c.object.get());
    if (c.body) {
        Erase(c.body->colliders, &c);
        c.body->shapeDirty = true;
        c.body = nullptr;
    } else {
        Erase(statics_, &c);
    }
    // A hidden collider keeps its shape and object. Otherwise the shape goes, but not before
    // this flush ends: the body's compound may point at it until the body is rebuilt.
    if (c.s.dead || c.s.rebuild) {
        retiredShapes_.push_back(std::move(c.shape));
        c.object.reset();
    }
    c.s.inWorld = false;
}

void PhysicsWorld::RemoveWheel(WheelRecord& w) {
    if (w.body) {
        Erase(w.body->wheels, &w);
        w.body->shapeDirty = true;
        w.body = nullptr;
    }
    w.grounded = false;
    w.s.inWorld = false;
}

namespace {
constexpr int kUsualParts = 4;  // colliders and wheels of a body that get room up front
}

void PhysicsWorld::MakeBulletBody(BodyRecord& b) {
    btRigidBody::btRigidBodyConstructionInfo info(b.comp->mass(), nullptr, emptyShape_.get());
    b.body = std::make_unique<btRigidBody>(info);
    // No tree in the compound: ray tests through it stay allocation-free.
    b.compound = std::make_unique<btCompoundShape>(false);
    // Bullet has no way to reserve a compound's children but adding some: they keep their room.
    for (int i = 0; i < kUsualParts; ++i)
        b.compound->addChildShape(btTransform::getIdentity(), emptyShape_.get());
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.colliders.reserve(kUsualParts);
    b.solids.reserve(kUsualParts);
    b.wheels.reserve(kUsualParts);
}

void PhysicsWorld::AddBody(BodyRecord& b) {
    Rigidbody& r = *b.comp;
    if (!b.body) MakeBulletBody(b);
    b.body->clearForces();
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kOwnerBody);
    b.body->setUserIndex2(static_cast<int>(b.s.id));
    b.body->setLinearVelocity(ToBt(PhysicsAccess::storedVelocity(r)));
    b.body->setAngularVelocity(ToBt(PhysicsAccess::storedAngularVelocity(r)));
    b.s.inWorld = true;
    b.shapeDirty = true;
    bodies_.push_back(&b);
    AdoptChildren(b);
}

void PhysicsWorld::AdoptChildren(BodyRecord& b) {
    GameObject& go = b.comp->gameObject();
    scratchColliders_.clear();
    go.GetComponentsInChildren<Collider>(scratchColliders_);
    for (Collider* comp : scratchColliders_) {
        ColliderRecord* c = PhysicsAccess::record(*comp);
        if (!c || !c->s.inWorld || c->body == &b || NearestBody(*comp) != &b) continue;
        RemoveCollider(*c);
        homeless_.push_back(c);
    }
    scratchWheels_.clear();
    go.GetComponentsInChildren<WheelCollider>(scratchWheels_);
    for (WheelCollider* comp : scratchWheels_) {
        WheelRecord* w = PhysicsAccess::record(*comp);
        if (!w || !w->s.wanted || w->body == &b || NearestBody(*comp) != &b) continue;
        if (w->s.inWorld) RemoveWheel(*w);
        homelessWheels_.push_back(w);
    }
}

BodyRecord* PhysicsWorld::NearestBody(const Component& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        Rigidbody* r = t->gameObject().GetComponent<Rigidbody>();
        if (!r) continue;
        BodyRecord* b = PhysicsAccess::record(*r);
        if (b && b->s.inWorld && b->s.wanted) return b;
    }
    return nullptr;
}

// A collider made and hidden before it ever entered (a pooled copy) gets its shape all the same,
// so that showing it later makes nothing new.
void PhysicsWorld::PrepareQueuedShapes(bool wantedToo) {
    for (ColliderRecord* c : queuedColliders_)
        if (!c->s.inWorld && !c->s.dead && (wantedToo || !c->s.wanted)) PrepareShape(*c);
}

void PhysicsWorld::PrepareShape(ColliderRecord& c) {
    Collider& comp = *c.comp;
    c.trigger = comp.isTrigger();
    ShapeDims dims = DimsOf(comp, comp.transform().lossyScale());
    if (!c.shape || !SameShape(dims, c.dims)) {
        if (c.shape) retiredShapes_.push_back(std::move(c.shape));
        c.shape = MakeShape(dims);
    }
    c.dims = dims;
    c.volume = VolumeOf(c.dims);
    // A trigger is an object of its own in Bullet, made with its shape: a hidden pooled copy gets
    // it when its scene loads, not at its first hand-out in play.
    if (c.trigger && !c.object) c.object = std::make_unique<btCollisionObject>();
}

void PhysicsWorld::AddCollider(ColliderRecord& c) {
    Collider& comp = *c.comp;
    PrepareShape(c);
    c.s.inWorld = true;
    BodyRecord* b = NearestBody(comp);
    if (!b || c.trigger) {
        // Static colliders and triggers are Bullet objects of their own.
        if (!c.object) c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserPointer(&c);
        c.object->setUserIndex(kOwnerCollider);
    }
    if (!b) {
        AddStandalone(c);
        return;
    }
    c.body = b;
    InsertById(b->colliders, &c);
    b->shapeDirty = true;
    if (c.trigger) {
        // A trigger cannot be a child of the body's shape (Bullet's "no response" is per
        // object), so it rides along as an object of its own, placed each step.
        c.object->setUserIndex2(static_cast<int>(b->s.id));
        c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object->setActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsWorld::AddStandalone(ColliderRecord& c) {
    Collider& comp = *c.comp;
    btCollisionObject& o = *c.object;
    o.setUserIndex2(0);
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o.setWorldTransform(ColliderFrame(comp));
    // Static things never need their box refreshed unless the game moves them.
    o.setActivationState(ISLAND_SLEEPING);
    o.setFriction(comp.friction());
    o.setRestitution(comp.bounciness());
    world_->addCollisionObject(&o, c.trigger ? kGroupStaticTrigger : kGroupStatic,
                               c.trigger ? kMaskStaticTrigger : kMaskStatic);
    c.syncedPosition = comp.transform().position();
    c.syncedRotation = comp.transform().rotation();
    statics_.push_back(&c);
}

void PhysicsWorld::AddWheel(WheelRecord& w) {
    BodyRecord* b = NearestBody(*w.comp);
    if (!b) return;  // waits, wanted, for a body to appear above it
    w.body = b;
    InsertById(b->wheels, &w);
    b->shapeDirty = true;
    w.suspensionLength = w.comp->suspensionDistance();
    w.grounded = false;
    w.s.inWorld = true;
}

void PhysicsWorld::RebuildBody(BodyRecord& b) {
    Rigidbody& r = *b.comp;
    btRigidBody& body = *b.body;
    if (body.isInWorld()) world_->removeRigidBody(&body);
    b.kinematic = r.isKinematic();
    const Transform& t = r.transform();
    const btTransform objectXf = MakeTransform(t.position(), t.rotation());
    LayOut(b, objectXf);
    Reshape(b);

    const btTransform bodyXf = objectXf * btTransform(btQuaternion::getIdentity(), b.comOffset);
    body.setWorldTransform(bodyXf);
    body.setInterpolationWorldTransform(bodyXf);
    ApplyBodySettings(b);
    int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    int mask = b.solids.empty() ? 0 : (b.kinematic ? kMaskKinematic : kMaskDynamic);
    world_->addRigidBody(&body, group, mask);
    for (ColliderRecord* c : b.colliders) {
        if (!c->trigger) continue;
        c->object->setWorldTransform(bodyXf * c->offset);
        if (!c->object->getBroadphaseHandle())
            world_->addCollisionObject(c->object.get(), kGroupBodyTrigger, kMaskBodyTrigger);
        ApplyMaterial(*c);
    }
    b.syncedPosition = t.position();
    b.syncedRotation = t.rotation();
    b.shapeDirty = false;
}

// Where the body's colliders and wheels sit in its frame, whose origin is the centre of mass.
void PhysicsWorld::LayOut(BodyRecord& b, const btTransform& objectXf) {
    const Rigidbody& r = *b.comp;
    b.solids.clear();
    float volume = 0;
    btVector3 weighted(0, 0, 0);
    for (ColliderRecord* c : b.colliders) {
        c->offset = objectXf.inverse() * ColliderFrame(*c->comp);
        if (c->trigger) continue;
        b.solids.push_back(c);
        volume += c->volume;
        weighted += c->offset.getOrigin() * c->volume;
    }
    if (PhysicsAccess::hasCenterOfMass(r))
        b.comOffset = ToBt(
            Vector3::Scale(PhysicsAccess::explicitCenterOfMass(r), r.transform().lossyScale()));
    else
        b.comOffset = volume > 0 ? weighted / volume : btVector3(0, 0, 0);
    for (ColliderRecord* c : b.colliders) c->offset.setOrigin(c->offset.getOrigin() - b.comOffset);
    for (WheelRecord* w : b.wheels) {
        btTransform mount = RelativeTo(objectXf, w->comp->transform());
        w->mount = mount.getOrigin() - b.comOffset;
        w->mountRotation = mount.getRotation();
    }
    b.unitInertia = UnitInertia(b.solids);
}

// The body's collision shape: nothing, its one solid (moved off the centre of mass if need
// be), or a compound of several.
void PhysicsWorld::Reshape(BodyRecord& b) {
    btRigidBody& body = *b.body;
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    if (b.offsetShape) retiredShapes_.push_back(std::move(b.offsetShape));
    b.direct = b.solids.size() == 1;
    if (b.solids.empty()) {
        body.setCollisionShape(emptyShape_.get());
    } else if (b.direct && IsIdentity(b.solids.front()->offset)) {
        b.solids.front()->offset.setIdentity();
        body.setCollisionShape(b.solids.front()->shape.get());
    } else if (b.direct) {
        const ColliderRecord& only = *b.solids.front();
        b.offsetShape = MakeOffsetShape(only.dims, only.offset);
        body.setCollisionShape(b.offsetShape.get());
    } else {
        for (ColliderRecord* c : b.solids) compound.addChildShape(c->offset, c->shape.get());
        body.setCollisionShape(&compound);
    }
}

void PhysicsWorld::ApplyBodySettings(BodyRecord& b) {
    Rigidbody& r = *b.comp;
    btRigidBody& body = *b.body;
    if (b.kinematic)
        body.setMassProps(0, btVector3(0, 0, 0));
    else
        body.setMassProps(r.mass(), b.unitInertia * r.mass());
    // setMassProps marks a massless body static; a kinematic one is not.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setLinearFactor(LinearFactor(r.constraints()));
    body.setAngularFactor(AngularFactor(r.constraints()));
    // A body that cannot turn has no gyroscopic effect to work out.
    const RigidbodyConstraints turns = r.constraints() & RigidbodyConstraints::FreezeRotation;
    if (turns == RigidbodyConstraints::FreezeRotation)
        body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else
        body.setFlags(body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    body.updateInertiaTensor();
    body.setDamping(BulletDamping(r.drag(), stepLength_),
                    BulletDamping(r.angularDrag(), stepLength_));
    if (r.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (!b.solids.empty()) {
        const Collider& first = *b.solids.front()->comp;
        body.setFriction(first.friction());
        body.setRestitution(first.bounciness());
        // Fast bodies are swept so they cannot pass through thin walls between steps, unless
        // the game says they never need it.
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        float smallest = half[half.minAxis()];
        b.reach = std::max(lo.length(), hi.length());
        const bool swept = r.collisionDetectionMode() == CollisionDetectionMode::Continuous;
        body.setCcdMotionThreshold(swept ? smallest : 0.0f);
        body.setCcdSweptSphereRadius(swept ? smallest * 0.5f : 0.0f);
    }
    body.setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::ApplyMaterial(ColliderRecord& c) {
    if (!c.comp) return;
    if (!c.body || c.trigger) {
        c.object->setFriction(c.comp->friction());
        c.object->setRestitution(c.comp->bounciness());
    } else if (c.body && !c.body->solids.empty() && c.body->solids.front() == &c) {
        c.body->body->setFriction(c.comp->friction());
        c.body->body->setRestitution(c.comp->bounciness());
    }
}

void PhysicsWorld::FreeDeadRecords() {
    if (!anyDead_) return;
    anyDead_ = false;
    auto gone = [](const auto& r) { return r->s.dead && !r->s.inWorld && !r->s.queued; };
    std::erase_if(bodyRecords_, gone);
    std::erase_if(colliderRecords_, gone);
    std::erase_if(wheelRecords_, gone);
}

// ================================================================ the step

void PhysicsWorld::FixedStep(float dt) {
    Flush();
    FreeDeadRecords();
    SetStepLength(dt);
    SyncFromTransforms();
    ApplyAccumulated();
    world_->stepSimulation(dt, 1, dt);
    WriteBack(dt);
    contacts_->Gather(*dispatcher_);
    contacts_->Dispatch();
}

void PhysicsWorld::EndFrame() {
    // Objects destroyed this frame leave the simulation now, not at the next step.
    Flush();
    FreeDeadRecords();
}

void PhysicsWorld::BeforeBulletStep(btDynamicsWorld* world, float dt) {
    auto* self = static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    for (BodyRecord* b : self->bodies_)
        if (!b->wheels.empty())
            StepWheels(*world, *b, dt, self->lag_,
                       self->LayerCollisionMask(b->comp->gameObject().layer()));
}

void PhysicsWorld::StepBulletOnly(float dt) {
    world_->stepSimulation(dt, 1, dt);
}

void PhysicsWorld::SetStepLength(float dt) {
    if (dt == stepLength_ || dt <= 0) return;
    stepLength_ = dt;
    for (BodyRecord* b : bodies_) ApplyBodySettings(*b);
}

void PhysicsWorld::SyncFromTransforms() {
    for (BodyRecord* b : bodies_) SyncBody(*b);
    for (ColliderRecord* c : statics_) SyncStatic(*c);
}

void PhysicsWorld::SyncBody(BodyRecord& b) {
    const Transform& t = b.comp->transform();
    Vector3 p;
    Quaternion q;
    t.GetPositionAndRotation(p, q);
    btRigidBody& body = *b.body;
    if (p != b.syncedPosition || q != b.syncedRotation) {
        // The game moved it: a jump, not a motion, so nothing is interpolated across it. A
        // kinematic body does move: Bullet derives its velocity from the step's change.
        btTransform xf =
            MakeTransform(p, q) * btTransform(btQuaternion::getIdentity(), b.comOffset);
        body.setWorldTransform(xf);
        if (!b.kinematic) body.setInterpolationWorldTransform(xf);
        b.syncedPosition = p;
        b.syncedRotation = q;
    }
    for (ColliderRecord* c : b.colliders)
        if (c->trigger) c->object->setWorldTransform(body.getWorldTransform() * c->offset);
}

void PhysicsWorld::SyncStatic(ColliderRecord& c) {
    const Transform& t = c.comp->transform();
    Vector3 p;
    Quaternion q;
    t.GetPositionAndRotation(p, q);
    if (p == c.syncedPosition && q == c.syncedRotation) return;
    c.object->setWorldTransform(ColliderFrame(*c.comp));
    // Its own box, as when it entered (Bullet's update would widen it by the contact distance):
    // a static collider's box is the collider's, whether it moved or not, so a body held just
    // clear of the road makes no pair with it.
    btVector3 lo, hi;
    c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
    broadphase_->setAabb(c.object->getBroadphaseHandle(), lo, hi, dispatcher_.get());
    c.syncedPosition = p;
    c.syncedRotation = q;
}

void PhysicsWorld::ApplyAccumulated() {
    for (BodyRecord* b : bodies_) {
        btRigidBody& body = *b->body;
        b->velocityBeforeStep = body.getLinearVelocity();
        Rigidbody& r = *b->comp;
        if (!PhysicsAccess::HasAccumulated(r)) continue;
        if (!b->kinematic) {
            auto a = PhysicsAccess::accumulated(r);
            body.applyCentralForce(ToBt(a.force));
            body.applyCentralImpulse(ToBt(a.impulse));
            body.applyTorque(ToBt(a.torque));
            body.applyTorqueImpulse(ToBt(a.angularImpulse));
        }
        PhysicsAccess::ClearAccumulated(r);
    }
}

void PhysicsWorld::WriteBack(float dt) {
    lag_ = 0;
    for (BodyRecord* b : bodies_) {
        if (b->kinematic) continue;
        const btRigidBody& body = *b->body;
        float travel =
            (body.getLinearVelocity().length() + body.getAngularVelocity().length() * b->reach) *
            dt;
        lag_ = std::max(lag_, travel);
        Vector3 p;
        Quaternion q;
        ObjectPose(*b, p, q);
        Transform& t = b->comp->transform();
        t.SetPositionAndRotation(p, q);
        // Read back what the transform holds, so rounding is not mistaken for a jump.
        t.GetPositionAndRotation(b->syncedPosition, b->syncedRotation);
    }
}

// ================================================================ queries

bool PhysicsWorld::CastRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask) {
    Flush();
    float length = std::min(maxDistance, kMaxRayLength);
    Vector3 dir = direction.normalized();
    if (!(length > 0) || dir == Vector3{}) return false;
    RayResult result;
    if (!physics_detail::CastRay(*broadphase_, ToBt(origin), ToBt(dir), length, layerMask, nullptr,
                                 lag_, result))
        return false;
    hit.distance = result.distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(result.normal);
    hit.collider = result.collider->comp;
    return true;
}

}  // namespace lf

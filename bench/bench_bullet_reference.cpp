// BM_BusyStep_PlainBullet/N: a program written against Bullet alone, stepping the world of
// BM_BusyStep_Engine/N (bench_physics.cpp) with the same ray casts: the yardstick for what the
// engine adds to Bullet. The same static road, walls and trigger gates, N moving boxes and a
// player car held up by four wheel rays with springs, 30 aim rays a step, and every body's pose
// read back after the step as a program that draws them would. Bodies get the values the
// engine gives them (mass, inertia, damping, friction rule, collision margins, continuous
// collision thresholds, no sleeping), so the two differ only in what lies around Bullet.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 50;
constexpr int kRays = 30;

// Collision groups: what the engine's layers and kinds come to in a program of its own.
enum : int { kSolid = 1, kMoving = 2, kTrigger = 4 };

btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Per-second damping for a drag that takes drag x dt of the velocity each step.
float Damping(float drag) {
    return drag <= 0 ? 0 : 1.0f - std::pow(1.0f - drag * kStep, 1.0f / kStep);
}

std::unique_ptr<btBoxShape> Box(btVector3 size) {
    btVector3 half = size * 0.5f;
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(std::min(0.04f, half[half.minAxis()] * 0.25f));
    return box;
}

// The closest solid the ray meets, leaving out one body (the car its wheels belong to).
struct ClosestSolid final : btCollisionWorld::ClosestRayResultCallback {
    ClosestSolid(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {
        m_collisionFilterGroup = kMoving;
        m_collisionFilterMask = kSolid | kMoving;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self_;
};

class PlainWorld {
  public:
    explicit PlainWorld(int vehicles) {
        gCalculateCombinedFrictionCallback = &MeanFriction;
        gCalculateCombinedRestitutionCallback = &MeanRestitution;
        world_.setGravity({0, -9.81f, 0});
        world_.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 20; ++i) Static({0, -0.5f, -50.0f + 100.0f * i}, {14, 1, 100}, false);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 10; ++i)
                Static({side ? 7.5f : -7.5f, 1, 200.0f * i}, {1, 2, 200}, false);
        for (int i = 0; i < 20; ++i) Static({0, 1, 75.0f * i}, {14, 4, 1}, true);
        BuildTraffic(vehicles);
        BuildPlayer();
        poses_.resize(bodies_.size());
    }
    ~PlainWorld() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        for (auto& o : statics_) world_.removeCollisionObject(o.get());
    }

    void Step() {
        Wheels();
        world_.stepSimulation(kStep, 1, kStep);
        for (std::size_t i = 0; i < bodies_.size(); ++i)
            poses_[i] = bodies_[i]->getWorldTransform();
    }

    int CastRays() {
        const btVector3 from = player_->getWorldTransform().getOrigin() + btVector3(0, 1.4f, 0);
        int hits = 0;
        for (int i = 0; i < kRays; ++i) {
            float x = -15.0f + 30.0f * static_cast<float>(i) / (kRays - 1);
            btVector3 to = from + btVector3(x, 0, 100).normalized() * 100;
            ClosestSolid hit(from, to, nullptr);
            world_.rayTest(from, to, hit);
            hits += hit.hasHit();
        }
        return hits;
    }

  private:
    void Static(btVector3 at, btVector3 size, bool trigger) {
        shapes_.push_back(Box(size));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes_.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setActivationState(ISLAND_SLEEPING);
        o->setFriction(0);
        world_.addCollisionObject(o.get(), trigger ? kTrigger : kSolid, kMoving);
        statics_.push_back(std::move(o));
    }

    btRigidBody& Body(btCollisionShape& shape, float mass, btVector3 inertia, btVector3 at,
                      float smallestHalf) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        body->setCcdMotionThreshold(smallestHalf);
        body->setCcdSweptSphereRadius(smallestHalf * 0.5f);
        body->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(body.get(), kMoving, kSolid | kMoving | kTrigger);
        bodies_.push_back(std::move(body));
        return *bodies_.back();
    }

    void BuildTraffic(int count) {
        const float lanes[4] = {-4.5f, -1.5f, 1.5f, 4.5f};
        int perLane = (count + 3) / 4;
        float spread = count > 100 ? 1200.0f : 600.0f;
        float spacing = spread / static_cast<float>(perLane);
        shapes_.push_back(Box({1.8f, 1.4f, 4}));
        btBoxShape& shape = static_cast<btBoxShape&>(*shapes_.back());
        btVector3 inertia;
        shape.calculateLocalInertia(1000, inertia);
        for (int i = 0; i < count; ++i) {
            btVector3 at(lanes[i % 4], 0.71f,
                         30.0f + spacing * static_cast<float>(i / 4) + (i % 4) * 2.0f);
            btRigidBody& car = Body(shape, 1000, inertia, at, 0.7f);
            car.setFriction(0);
            car.setDamping(0, Damping(0.5f));
            car.setLinearVelocity({0, 0, 14.0f + static_cast<float>((i * 7) % 9)});
        }
    }

    // A 1.8 x 0.5 x 4 box whose centre of mass sits 0.4 below its middle: the box as a hull
    // around the centre of mass.
    void BuildPlayer() {
        constexpr float kMass = 1200;
        const btVector3 half(0.9f - 0.04f, 0.25f - 0.04f, 2 - 0.04f);
        const btVector3 lift(0, 0.4f, 0);
        auto hull = std::make_unique<btConvexHullShape>();
        for (int i = 0; i < 8; ++i)
            hull->addPoint(
                lift + btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                                 i & 4 ? half.z() : -half.z()),
                false);
        hull->recalcLocalAabb();
        hull->setMargin(0.04f);
        btBoxShape box(btVector3(0.9f, 0.25f, 2));
        btVector3 inertia;
        box.calculateLocalInertia(kMass, inertia);
        inertia += btVector3(0.16f, 0, 0.16f) * kMass;  // the box sits off the centre of mass
        btRigidBody& car = Body(*hull, kMass, inertia, {0, 0.3f, 0}, 0.25f);
        shapes_.push_back(std::move(hull));
        car.setFriction(0);
        car.setDamping(Damping(0.1f), 0);
        player_ = &car;
    }

    // Four springs on rays down from the corners, the rear ones driving: what holds the car up
    // and moves it, as a program of its own would do it.
    void Wheels() {
        constexpr float kRadius = 0.35f, kTravel = 0.3f, kSpring = 40000, kDamper = 4000;
        constexpr float kDrive = 500 / kRadius;
        const btVector3 mounts[4] = {
            {-0.85f, 0.2f, 1.4f}, {0.85f, 0.2f, 1.4f}, {-0.85f, 0.2f, -1.4f}, {0.85f, 0.2f, -1.4f}};
        btRigidBody& car = *player_;
        const btTransform& xf = car.getWorldTransform();
        const btVector3 up = xf.getBasis().getColumn(1);
        const btVector3 forward = xf.getBasis().getColumn(2);
        const float weight = 1200 * 9.81f / 4;
        for (int i = 0; i < 4; ++i) {
            const btVector3 mount = xf * mounts[i];
            const btVector3 to = mount - up * (kTravel + kRadius);
            ClosestSolid ray(mount, to, &car);
            world_.rayTest(mount, to, ray);
            if (!ray.hasHit()) continue;
            const float length = ray.m_closestHitFraction * (kTravel + kRadius) - kRadius;
            const btVector3 r = ray.m_hitPointWorld - car.getCenterOfMassPosition();
            const btVector3 v = car.getVelocityInLocalPoint(r);
            float load = weight + kSpring * (kTravel * 0.5f - length) - kDamper * v.dot(up);
            load = std::max(load, 0.0f);
            btVector3 push = ray.m_hitNormalWorld * (load * kStep);
            if (i >= 2) push += forward * (std::min(kDrive, load) * kStep);
            // The tyres hold the car against sliding sideways.
            const btVector3 side = xf.getBasis().getColumn(0);
            push -= side * (v.dot(side) * 1200 / 4 * 0.5f);
            car.applyImpulse(push, r);
        }
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btTransform> poses_;
    btRigidBody* player_ = nullptr;
};

void BM_BusyStep_PlainBullet(benchmark::State& state) {
    PlainWorld world(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) {
        world.Step();
        world.CastRays();
    }
    int hits = 0;
    for (auto _ : state) {
        world.Step();
        hits += world.CastRays();
    }
    state.counters["ray_hits"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// As many steps as BM_BusyStep_Engine runs, so both cover the same stretch of road.
BENCHMARK(BM_BusyStep_PlainBullet)
    ->Arg(60)
    ->Iterations(2000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStep_PlainBullet)
    ->Arg(600)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

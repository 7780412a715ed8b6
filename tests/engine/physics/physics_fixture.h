#pragma once
// A headless runtime with a physics world, stepped one fixed step per frame, and builders
// for the usual test objects.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_world.h"
#include "platform/physics.h"
#include "support/test_runtime.h"

namespace lf::test {

// Records every collision-enter and trigger-enter it receives.
class HitLog : public Component {
  public:
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        if (outliving) ++*outliving;
    }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
    int* outliving = nullptr;  // also counts collisions here, for objects that get destroyed
};

class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.02;  // one frame = one fixed step

    PhysicsTest() {
        world = &rt->AddSubsystem(std::make_unique<PhysicsWorld>());
        rt->SetPhysics(world);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) rt->Tick(kStep);
    }
    Physics& physics() { return rt->physics(); }

    GameObject& StaticBox(Vector3 position, Vector3 size, int layer = 0) {
        GameObject& go = rt->CreateObject("static");
        go.transform().setPosition(position);
        go.setLayer(layer);
        go.AddComponent<BoxCollider>().setSize(size);
        return go;
    }
    // Ground whose top face is at y = 0, built from pieces no longer than 100 m.
    void Ground(float fromZ = -50, float toZ = 550, float width = 40) {
        for (float z = fromZ; z < toZ; z += 100) StaticBox({0, -0.5f, z + 50}, {width, 1, 100});
    }
    Rigidbody& DynamicBox(Vector3 position, Vector3 size = Vector3::one(), float mass = 1) {
        GameObject& go = rt->CreateObject("box");
        go.transform().setPosition(position);
        go.AddComponent<BoxCollider>().setSize(size);
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.setMass(mass);
        return rb;
    }
    Rigidbody& FloatingSphere(Vector3 position, float radius = 0.5f) {
        GameObject& go = rt->CreateObject("sphere");
        go.transform().setPosition(position);
        go.AddComponent<SphereCollider>().setRadius(radius);
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.setUseGravity(false);
        return rb;
    }

    TestRuntime rt;
    PhysicsWorld* world = nullptr;
};

}  // namespace lf::test

namespace lf::test {
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace lf::test

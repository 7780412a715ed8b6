// Wheel colliders on a car body: suspension, drive, steering, wheel poses, and how the
// centre of mass decides whether a hard turn rolls the car over.

#include <algorithm>
#include <array>
#include <cmath>

#include "physics_fixture.h"

namespace lf::test {
namespace {

constexpr float kRadius = 0.35f;
constexpr float kTravel = 0.3f;
constexpr float kMountY = -0.2f;
// At rest the spring sits at its target (half the travel), so the car's origin rides at
// radius + half the travel - the mount's offset above the ground.
constexpr float kRideHeight = kRadius + kTravel * 0.5f - kMountY;

struct Car {
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right
};

class Wheels : public PhysicsTest {
  protected:
    Wheels() { Ground(); }

    Car MakeCar(Vector3 at, float grip = 1) {
        Car car;
        GameObject& root = rt->CreateObject("car");
        root.transform().setPosition(at);
        root.AddComponent<BoxCollider>().setSize({1.8f, 0.5f, 4});
        car.body = &root.AddComponent<Rigidbody>();
        car.body->setMass(1200);
        const Vector3 mounts[4] = {{-0.85f, kMountY, 1.4f},
                                   {0.85f, kMountY, 1.4f},
                                   {-0.85f, kMountY, -1.4f},
                                   {0.85f, kMountY, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject& w = rt->CreateObject("wheel", &root.transform());
            w.transform().setLocalPosition(mounts[i]);
            WheelCollider& wc = w.AddComponent<WheelCollider>();
            wc.setRadius(kRadius);
            wc.setSuspensionDistance(kTravel);
            wc.setSpring(40000);
            wc.setDamper(4000);
            wc.setSidewaysFriction(grip);
            wc.setForwardFriction(grip);
            car.wheels[static_cast<std::size_t>(i)] = &wc;
        }
        return car;
    }
    static void Drive(Car& car, float torque) {
        car.wheels[2]->setMotorTorque(torque);
        car.wheels[3]->setMotorTorque(torque);
    }
    static void Steer(Car& car, float degrees) {
        car.wheels[0]->setSteerAngle(degrees);
        car.wheels[1]->setSteerAngle(degrees);
    }
};

TEST_F(Wheels, CarSettlesOnItsSuspensionWithWheelsOnTheGround) {
    Car car = MakeCar({0, 1.5f, 0});
    Steps(150);
    Transform& t = car.body->transform();
    EXPECT_NEAR(t.position().y, kRideHeight, 0.02f);
    EXPECT_GT(t.up().y, 0.999f);
    EXPECT_LT(car.body->velocity().magnitude(), 0.02f);
    for (WheelCollider* w : car.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_EQ(w->attachedRigidbody(), car.body);
        Vector3 hub;
        Quaternion rot;
        w->GetWorldPose(hub, rot);
        EXPECT_NEAR(hub.y, kRadius, 0.02f);  // the tyre's bottom on the road
    }
}

TEST_F(Wheels, MotorTorqueAcceleratesTheCarStraightAhead) {
    Car car = MakeCar({0, kRideHeight, 0});
    Steps(25);
    Drive(car, 700);  // 2 x 700 / 0.35 = 4000 N on 1200 kg: 3.3 m/s^2
    Steps(100);
    Vector3 v = car.body->velocity();
    EXPECT_NEAR(v.z, 3.33f * 2, 1.0f);
    EXPECT_NEAR(v.x, 0, 0.05f);
    EXPECT_NEAR(car.body->transform().position().x, 0, 0.05f);
    EXPECT_GT(car.wheels[0]->rpm(), 0);
    // Rolling without slip: rpm = v / (2 pi r) x 60.
    EXPECT_NEAR(car.wheels[0]->rpm(), v.z / (2 * Mathf::PI * kRadius) * 60, 5);
}

TEST_F(Wheels, BrakesStopARollingCarAndHoldIt) {
    Car car = MakeCar({0, kRideHeight, 0});
    Steps(25);
    car.body->setVelocity({0, 0, 8});
    for (WheelCollider* w : car.wheels) w->setBrakeTorque(1500);
    Steps(100);
    EXPECT_LT(car.body->velocity().magnitude(), 0.05f);
    float stoppedAt = car.body->transform().position().z;
    EXPECT_GT(stoppedAt, 2);  // it rolled on a while first
    Steps(50);
    EXPECT_NEAR(car.body->transform().position().z, stoppedAt, 0.01f);
}

TEST_F(Wheels, PositiveSteeringTurnsTowardsPlusX) {
    Car car = MakeCar({0, kRideHeight, 0});
    Steps(25);
    car.body->setVelocity({0, 0, 10});
    Steer(car, 15);
    Steps(50);
    Transform& t = car.body->transform();
    EXPECT_GT(t.forward().x, 0.3f);
    EXPECT_GT(t.position().x, 1);
    EXPECT_GT(t.up().y, 0.98f);

    Steer(car, -15);
    Steps(100);
    EXPECT_LT(t.forward().x, 0);
}

TEST_F(Wheels, WheelPoseFollowsSteeringSpinAndSuspension) {
    Car car = MakeCar({0, kRideHeight, 0});
    Steps(50);
    Vector3 hub;
    Quaternion rot;
    Steer(car, 20);
    car.wheels[0]->GetWorldPose(hub, rot);
    // The axle turns with the steering whatever the wheel's spin.
    Vector3 axle = rot * Vector3::right();
    EXPECT_NEAR(axle.x, std::cos(20 * Mathf::Deg2Rad), 2e-3f);
    EXPECT_NEAR(axle.z, -std::sin(20 * Mathf::Deg2Rad), 2e-3f);

    Steer(car, 0);
    Quaternion before;
    car.wheels[3]->GetWorldPose(hub, before);
    car.body->setVelocity({0, 0, 2});
    Steps(5);  // about 0.2 m: 0.2 / 0.35 rad of roll
    float travelled = car.body->transform().position().z;
    car.wheels[3]->GetWorldPose(hub, rot);
    Vector3 top = Quaternion::Inverse(before) * rot * Vector3::up();
    float rolled = std::atan2(top.z, top.y);
    EXPECT_GT(rolled, 0);  // the top of the wheel went forward
    EXPECT_NEAR(rolled, travelled / kRadius, 0.1f);

    // Lifted off the road the wheels hang at full travel below their mounts.
    car.body->transform().SetPositionAndRotation({0, 5, 0}, Quaternion::identity());
    car.body->setVelocity({0, 0, 0});
    Steps(1);
    for (WheelCollider* w : car.wheels) {
        EXPECT_FALSE(w->isGrounded());
        w->GetWorldPose(hub, rot);
        Vector3 mount = w->transform().position();
        EXPECT_NEAR(hub.y, mount.y - kTravel, 1e-3f);
        EXPECT_NEAR(hub.x, mount.x, 1e-3f);
    }
}

TEST_F(Wheels, LowCentreOfMassStaysUprightWhereAHighOneRollsOver) {
    Car low = MakeCar({-30, kRideHeight, 0}, 2.0f);
    Car high = MakeCar({0, kRideHeight, 0}, 2.0f);
    low.body->setCenterOfMass({0, -0.5f, 0});
    high.body->setCenterOfMass({0, 2.5f, 0});
    Steps(50);
    float lowest[2] = {1, 1};
    Car* cars[2] = {&low, &high};
    for (Car* car : cars) {
        car->body->setVelocity({0, 0, 22});
        Steer(*car, 35);
    }
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        for (int c = 0; c < 2; ++c)
            lowest[c] = std::min(lowest[c], cars[c]->body->transform().up().y);
    }
    EXPECT_GT(lowest[0], 0.9f);
    EXPECT_LT(lowest[1], 0.3f);
}

TEST_F(Wheels, WheelsRollThroughCollidersOfAnIgnoredLayer) {
    rt->physics().IgnoreLayerCollision(8, 14);
    StaticBox({0, 0.1f, 0}, {6, 0.2f, 6}, 14);  // a plank on the road, under the whole car
    Car car = MakeCar({0, 1.5f, 0});
    car.body->gameObject().setLayer(8);
    Steps(150);
    EXPECT_NEAR(car.body->transform().position().y, kRideHeight, 0.02f);
}

}  // namespace
}  // namespace lf::test

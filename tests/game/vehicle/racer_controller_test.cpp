// The player car's controller on a real physics body: level-scaled power, steering clamps,
// straightening, motor torque and the visible wheels.

#include <gtest/gtest.h>

#include "game/support/game_test.h"
#include "game/vehicle/racer_controller.h"
#include "platform/physics.h"

namespace lf {
namespace {

// The tests write the inputs directly and read back what one frame makes of them: wheel angles,
// motor torque, rotation and body velocity.
class RacerControllerTest : public test::GameTest {
  protected:
    // A floating car (no gravity, no ground): what the controller writes is all that moves it.
    RacerController& BuildCar(float playerSpeedChange = 1.5f) {
        // The factor is stored in the level row before the car exists. The controller multiplies
        // maxPower by it on the first frame, so 600 x 1.5 becomes 900.
        UseParams().levels[0].playerSpeedChange = playerSpeedChange;
        Scene([this](Engine& e) {
            GameObject& car = e.CreateObject("Car");
            car.setTag("Player");
            body = &car.AddComponent<Rigidbody>();
            body->setMass(1);
            body->setUseGravity(false);
            car.AddComponent<BoxCollider>().setSize({2, 1, 4});
            GameObject& com = e.CreateObject("COM", &car.transform());
            com.transform().setLocalPosition({0, -0.4f, 0.25f});
            racer = &car.AddComponent<RacerController>();
            racer->maxPower = 600;
            racer->maxSteer = 30;
            racer->COM = com.transform();
            // Front left, front right, rear left, rear right. The controller works by index: 0 and
            // 1 steer, 2 and 3 drive, so the order matters.
            const Vector3 hubs[] = {
                {-1, -0.3f, 1.4f}, {1, -0.3f, 1.4f}, {-1, -0.3f, -1.4f}, {1, -0.3f, -1.4f}};
            for (Vector3 hub : hubs) {
                GameObject& w = e.CreateObject("Wheel", &car.transform());
                w.transform().setLocalPosition(hub);
                racer->wheel_Colliders.push_back(&w.AddComponent<WheelCollider>());
                // Filled in step with the colliders, because the visible wheel at an index follows
                // the collider at the same index.
                racer->wheel_Transforms.push_back(
                    e.CreateObject("Look", &car.transform()).transform());
            }
        });
        return *racer;
    }
    WheelCollider& Wheel(int i) { return *racer->wheel_Colliders[static_cast<std::size_t>(i)]; }

    Rigidbody* body = nullptr;
    RacerController* racer = nullptr;
};

// The centre of mass is taken from the COM child, whose local offset is expected back unchanged on
// the body.
TEST_F(RacerControllerTest, CreationScalesPowerByTheLevelAndSetsTheCentreOfMass) {
    prefs.SetInt("CurrentLevel", 0);
    RacerController& car = BuildCar(1.5f);
    EXPECT_EQ(car.racerMode, RacerMode::Realistic);
    EXPECT_FLOAT_EQ(car.maxPower, 600);  // not before the first frame
    Frames(1);
    EXPECT_FLOAT_EQ(car.maxPower, 900);
    ExpectNear(body->centerOfMass(), {0, -0.4f, 0.25f});
}

TEST_F(RacerControllerTest, SteeringAnglesFollowTheInputWithinMaxSteer) {
    RacerController& car = BuildCar();
    struct Case {
        float input;
        float angle;
    };
    // The input is limited to -1..1 and multiplied by maxSteer, so 2 gives 30 degrees and 0.5
    // gives 15. The tiny 0.0001 still gives 0.003, which shows there is no dead zone.
    for (Case c : {Case{2, 30}, Case{-2, -30}, Case{0.5f, 15}, Case{0.0001f, 0.003f}}) {
        car.steerInput = c.input;
        Frames(1);
        EXPECT_NEAR(Wheel(0).steerAngle(), c.angle, 1e-5f) << c.input;
        EXPECT_NEAR(Wheel(1).steerAngle(), c.angle, 1e-5f) << c.input;
        EXPECT_FLOAT_EQ(Wheel(2).steerAngle(), 0);
    }
}

// Straightening hangs on a comparison with exactly 0, so the on-screen easing, which can leave a
// small remainder, would keep the car turned.
TEST_F(RacerControllerTest, OnlyAnInputOfExactlyZeroStraightensTheCar) {
    RacerController& car = BuildCar();
    Frames(1);
    const Quaternion tilted = Quaternion::Euler(8, 25, 12);  // pitch, yaw and roll
    car.transform().setRotation(tilted);
    car.steerInput = 0.0001f;
    Frames(1);
    // One step of straightening would turn the car by more than a degree here, far beyond this
    // tolerance.
    EXPECT_LT(Quaternion::Angle(car.transform().rotation(), tilted), 0.05f);

    car.steerInput = 0;
    float before = Quaternion::Angle(car.transform().rotation(), Quaternion::identity());
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        const float now = Quaternion::Angle(car.transform().rotation(), Quaternion::identity());
        // A step of 1/60 x 3 = 0.05 leaves about 0.95 of the angle, and 0.97 leaves room for
        // rounding and physics.
        EXPECT_LT(now, before * 0.97f);  // eases by dt x 3 each frame
        before = now;
    }
    // Four seconds of easing: 0.95 to the power of 240 is practically nothing, so all three axes
    // must have come back to level.
    Frames(240);
    EXPECT_LT(Quaternion::Angle(car.transform().rotation(), Quaternion::identity()), 0.5f);
    EXPECT_FLOAT_EQ(Wheel(0).steerAngle(), 0);
}

TEST_F(RacerControllerTest, MotorTorqueDrivesTheRearPairClampedToMaxPower) {
    // A factor of 1 keeps maxPower at 600, so the torques in the table can be read as the clamped
    // input x 600.
    RacerController& car = BuildCar(1);
    struct Case {
        float motor;
        float torque;
    };
    for (Case c : {Case{1, 600}, Case{2, 600}, Case{-3, -600}, Case{0.5f, 300}}) {
        car.motorInput = c.motor;
        Frames(1);
        EXPECT_FLOAT_EQ(Wheel(2).motorTorque(), c.torque) << c.motor;
        EXPECT_FLOAT_EQ(Wheel(3).motorTorque(), c.torque) << c.motor;
        // The front pair stays without torque whatever the motor input is.
        EXPECT_FLOAT_EQ(Wheel(0).motorTorque(), 0);
    }
}

TEST_F(RacerControllerTest, ForwardPushAlongTheCarsOwnAxis) {
    RacerController& car = BuildCar(1);
    // Turned 40 degrees off the road before its first push and held there: any steering input
    // but exactly 0 keeps the controller from straightening it.
    car.transform().setRotation(Quaternion::Euler(0, 40, 0));
    car.steerInput = 0.0001f;
    // Half a second of pushing. The test never sets motorInput, so the forward push does not
    // depend on a pressed key.
    Frames(30);
    const Vector3 heading = car.transform().forward();
    // The sine of 40 degrees is about 0.64. A straightened car would have an x near 0.
    EXPECT_GT(heading.x, 0.6f) << "the car stayed turned";
    const Vector3 v = body->velocity();
    // Makes sure there is real movement before the direction is compared, as a speed near 0 would
    // have no meaningful direction.
    EXPECT_GT(v.magnitude(), 0.5f);
    ExpectNear(v.normalized(), heading, 1e-3f);
}

// Both the push and the torque are scaled by maxPower, so a level factor of 0 stops the car even
// with full motor input.
TEST_F(RacerControllerTest, ZeroSpeedFactorGivesNoForceAndNoTorque) {
    RacerController& car = BuildCar(0);
    car.motorInput = 1;
    Frames(30);
    EXPECT_FLOAT_EQ(car.maxPower, 0);
    EXPECT_FLOAT_EQ(Wheel(2).motorTorque(), 0);
    EXPECT_NEAR(body->velocity().magnitude(), 0, 1e-4f);
}

TEST_F(RacerControllerTest, VisibleWheelsSitOnTheSimulatedOnes) {
    RacerController& car = BuildCar();
    car.steerInput = 1;
    Frames(3);
    // The pose is read from each collider after the frame, so the visible wheel must have been
    // placed from the same simulated state.
    for (int i = 0; i < 4; ++i) {
        Vector3 p;
        Quaternion r;
        Wheel(i).GetWorldPose(p, r);
        ExpectNear(car.wheel_Transforms[static_cast<std::size_t>(i)]->position(), p, 1e-3f);
    }
}

}  // namespace
}  // namespace lf

/*
 * Turns steerInput and motorInput into wheel angles, torque and body rotation once per frame.
 * Start scales the power and prepares the body that Update pushes; Update then steers or
 * straightens, limits the angles, drives the rear pair and finally copies the wheel poses to the
 * visible wheels.
 */
#include "game/vehicle/racer_controller.h"

#include "game/core/bandit_params.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace lf {

namespace {
constexpr float kStraightenRate = 3;  // weight per second of the ease back to straight
// Indices into wheel_Colliders, used with no size check, so the list needs at least four entries.
constexpr std::size_t kSteered[] = {0, 1};
constexpr std::size_t kDriven[] = {2, 3};
}  // namespace

void RacerController::Awake() {
    racerMode = RacerMode::Realistic;
}

void RacerController::Start() {
    const BanditParams& params = BanditParams::Instante(engine());
    // Scales the field in place, so this must run just once per car; both the push and the torque
    // limit use the result.
    maxPower *= params.CurrentRow(engine().prefs()).playerSpeedChange;
    body_ = GetComponent<Rigidbody>();
    body_->setCenterOfMass(COM->localPosition());
}

void RacerController::Update() {
    const float dt = engine().time().deltaTime();
    body_->AddForce(transform().forward() * (maxPower * dt));
    if (steerInput == 0)
        Straighten(dt);
    else
        ApplySteering();
    for (std::size_t i : kSteered) {
        WheelCollider& w = *wheel_Colliders[i];
        w.setSteerAngle(Mathf::Clamp(w.steerAngle(), -maxSteer, maxSteer));
    }
    ApplyMotor();
    AlignWheels();
}

// The target is the identity rotation, so easing back also levels out roll and pitch.
void RacerController::Straighten(float dt) {
    Transform& t = transform();
    // At a dt of 0.02 the weight is 0.06, so a frame removes about 6% of the remaining turn.
    t.setRotation(Quaternion::Lerp(t.rotation(), Quaternion::identity(), dt * kStraightenRate));
    for (std::size_t i : kSteered) wheel_Colliders[i]->setSteerAngle(0);
}

void RacerController::ApplySteering() {
    wheel_Colliders[0]->setSteerAngle(steerInput * maxSteer);
    wheel_Colliders[1]->setSteerAngle(maxSteer * steerInput);
}

void RacerController::ApplyMotor() {
    for (std::size_t i : kDriven) {
        WheelCollider& w = *wheel_Colliders[i];
        // An input of 2 gives the same torque as 1.
        w.setMotorTorque(Mathf::Clamp(maxPower * motorInput, -maxPower, maxPower));
    }
}

void RacerController::AlignWheels() {
    // Stops at the shorter list, so a collider without a visible wheel is skipped.
    const std::size_t n = std::min(wheel_Colliders.size(), wheel_Transforms.size());
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 position;
        Quaternion rotation;
        wheel_Colliders[i]->GetWorldPose(position, rotation);
        wheel_Transforms[i]->SetPositionAndRotation(position, rotation);
    }
}

}  // namespace lf

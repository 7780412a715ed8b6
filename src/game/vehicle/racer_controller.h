#pragma once
// The player car's driver: a constant forward push, the two steered front wheels, the two
// driven rear wheels, easing back to straight when there is no steering input, and the visible
// wheels kept on the simulated ones. The input side (InputSystem) writes the two inputs.

#include <vector>

#include "platform/object.h"

namespace lf {

class Rigidbody;
class WheelCollider;

enum class RacerMode { Simple = 0, Realistic = 1 };

class RacerController : public Component {
  public:
    RacerMode racerMode = RacerMode::Simple;
    float maxPower = 0;  // forward force factor and motor torque limit, scaled by the level
    float maxSteer = 0;  // degrees
    float steerSpeed = 30;
    Ref<Transform> COM;  // its local position becomes the body's centre of mass
    // Steered pair at 0 and 1, driven pair at 2 and 3; any further wheels are only aligned.
    std::vector<Ref<WheelCollider>> wheel_Colliders;
    std::vector<Ref<Transform>> wheel_Transforms;  // entry i shows collider i
    float steerInput = 0;
    float motorInput = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Straighten(float dt);
    void ApplySteering();
    void ApplyMotor();
    void AlignWheels();

    Ref<Rigidbody> body_;
};

}  // namespace lf

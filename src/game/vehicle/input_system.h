#pragma once
// Turns player input into the car controller's two inputs: the motor is held at 1, steering
// comes from the keyboard axis "Horizontal" or from the on-screen steering controls.

#include "platform/object.h"
#include "platform/routine.h"

namespace lf {

class RacerController;

enum class ControllType { Mobile = 0, Keyboard = 1 };

class InputSystem : public Component {
  public:
    ControllType controllType = ControllType::Mobile;
    bool autoSwitch = false;  // true: the on-screen controls take over once the car is found
    Ref<RacerController> carController;

    void Start() override;
    void Update() override;

    // Eases the steering input towards value (on-screen controls only).
    void Steer(float value);
    // Eases the steering input back to 0 (on-screen controls only).
    void SteerUp();

    // For hold buttons that report only press and release: while a value is held, Update
    // calls Steer(value) every frame, otherwise SteerUp(). ReleaseSteer(value) lets go only
    // when that value is the one held, so releasing one arrow while the other is still down
    // keeps the other's steering.
    void HoldSteer(float value);
    void ReleaseSteer(float value);
    bool steerHeld() const { return steerHeld_; }

  private:
    Routine FindCar();

    bool steerHeld_ = false;
    float heldValue_ = 0;
};

}  // namespace lf

/*
 * Start launches a search for the car, and Update does nothing until it is found. From then on
 * Update sets the motor and picks one steering source: the keyboard writes steerInput outright,
 * while the on-screen controls ease it through Steer or SteerUp. HoldSteer and ReleaseSteer just
 * change the state that Update reads.
 */
#include "game/vehicle/input_system.h"

#include "game/vehicle/racer_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"

namespace lf {

namespace {
constexpr float kReleaseRate = 3;  // SteerUp eases back three times as fast as Steer
}

void InputSystem::Start() {
    StartRoutine(FindCar());
}

// The player car is created while the level starts; it is looked for once that frame is over.
Routine InputSystem::FindCar() {
    co_await EndOfFrame{};
    carController = engine().FindObjectOfType<RacerController>();
    if (autoSwitch) controllType = ControllType::Mobile;
}

void InputSystem::Update() {
    RacerController* car = carController.get();
    if (!car) return;
    car->motorInput = 1;
    if (controllType == ControllType::Keyboard) {
        const float h = engine().input().GetAxisRaw("Horizontal");
        // Not limited here: h = 1, a 0.02 s frame and steerSpeed 30 give 1.2; the car controller
        // clamps the resulting wheel angle.
        car->steerInput = h * engine().time().deltaTime() * car->steerSpeed * 2;
    } else if (steerHeld_) {
        Steer(heldValue_);
    } else {
        SteerUp();
    }
}

void InputSystem::Steer(float value) {
    RacerController* car = carController.get();
    if (controllType != ControllType::Mobile || !car) return;
    // Clamped so a long frame lands on value instead of overshooting: 0.05 s at steerSpeed 30
    // gives 1.5, used as 1.
    const float t = Mathf::Clamp01(engine().time().deltaTime() * car->steerSpeed);
    car->steerInput += (value - car->steerInput) * t;
}

void InputSystem::SteerUp() {
    RacerController* car = carController.get();
    if (controllType != ControllType::Mobile || !car) return;
    const float t = Mathf::Clamp01(engine().time().deltaTime() * car->steerSpeed * kReleaseRate);
    car->steerInput += (0 - car->steerInput) * t;
}

void InputSystem::HoldSteer(float value) {
    steerHeld_ = true;
    heldValue_ = value;
}

void InputSystem::ReleaseSteer(float value) {
    if (steerHeld_ && heldValue_ == value) steerHeld_ = false;
}

}  // namespace lf

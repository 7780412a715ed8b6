/*
 * Puts the input system back in keyboard mode when a left or right key goes down, and does nothing
 * while it is already there.
 */
#include "game/vehicle/steering_mode_switch.h"

#include "game/vehicle/input_system.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace lf {

void SteeringModeSwitch::Update() {
    InputSystem* in = input.get();
    if (!in || in->controllType == ControllType::Keyboard) return;
    Input& keys = engine().input();
    for (Key k : {Key::Left, Key::Right})
        if (keys.GetKeyDown(k)) in->controllType = ControllType::Keyboard;
}

}  // namespace lf

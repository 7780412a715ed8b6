#pragma once
// The on-screen controls switch the car to themselves; a steering key switches it back to the
// keyboard, so both work in the same run (and the autoplay bot's keyboard axis from the start).

#include "platform/object.h"

namespace lf {

class InputSystem;

class SteeringModeSwitch : public Component {
  public:
    Ref<InputSystem> input;
    void Update() override;
};

}  // namespace lf

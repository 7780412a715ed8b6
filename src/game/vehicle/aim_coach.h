#pragma once
// Where a new player learns to aim: until the drag help has been dragged away, the first bandit
// that comes within reach reveals that help on the aim control (the same help two taps reveal)
// and raises a call to aim at it. The call shows while a bandit is in reach and goes for good
// once the player has dragged the help away.

#include "platform/object.h"

namespace lf {

class ControlsLayout;

class AimCoach : public Component {
  public:
    Ref<ControlsLayout> layout;
    Ref<GameObject> call;  // "AIM AT THE BANDIT", built hidden
    float reach = 85;      // units ahead of the car: a little beyond where bandits open fire

    void Update() override;

    // A bandit lies between the car and `reach` ahead of it.
    bool BanditInReach() const;

  private:
    void Finish();
    bool revealed_ = false;
};

}  // namespace lf

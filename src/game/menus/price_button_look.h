#pragma once
// The look of a button that spends coins: its own colour while the balance covers the price,
// dimmed while it does not (a press still opens the offer of more coins, so it stays a button),
// grey once there is nothing left to buy. The garage menu tells it which, whenever the balance
// or the shown car changes.

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class PriceButtonLook : public Component {
  public:
    enum class State { Affordable, Short, Done };

    Color normal = Color::white();
    Color done{0.36f, 0.40f, 0.50f, 1};
    float shortShade = 0.45f;  // the dimmed colour's share of the normal one
    float shortAlpha = 0.75f;

    void Show(State state);
    State state() const { return state_; }

    void Awake() override;

  private:
    void Apply();
    State state_ = State::Affordable;
};

}  // namespace lf

#pragma once
// What the player feels of the car's health: every loss flashes the screen's edge red, harder
// for a bigger hit, and below a share of full health the health bar pulses red with a warning
// beep until a heal lifts it again. It watches the player car's crash handler, so every loss is
// seen: a ram, a wall, a bullet, a bomb. With the player's reduce motion on, the flash is half
// as strong and the warning glows steadily.

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class AudioSource;
class FrontCrash;
class Image;

class DamageFeedback : public Component {
  public:
    Ref<Image> edge;           // the red frame over the whole screen; its alpha is the flash
    Ref<Image> healthFill;     // the health bar's fill, red and pulsing while low
    Ref<Transform> healthBar;  // pulses in size while low
    Ref<AudioSource> warning;  // a looping beep while low
    float lowShare = 0.3f;
    float flashSeconds = 0.5f;  // real time for a full flash to fade
    Color fillColor{0.30f, 0.86f, 0.36f, 1};
    Color lowColor{1.0f, 0.22f, 0.18f, 1};

    void LateUpdate() override;

    float flash() const { return flash_; }
    bool low() const { return low_; }
    // The flash of a loss of `lost` out of `full` health: never faint, full from a quarter.
    static float FlashFor(int lost, int full);

  private:
    FrontCrash* Car();
    void SetLow(bool low);
    void Show(float unscaledDelta);

    Ref<FrontCrash> car_;
    bool found_ = false;  // once the car has been found, a missing car is a wrecked one
    int seen_ = 0;
    float flash_ = 0;
    bool low_ = false;
    float pulse_ = 0;  // seconds into the low-health pulse
};

}  // namespace lf

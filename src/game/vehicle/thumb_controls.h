#pragma once
// The two-thumb controls: a drag on the left half of the screen steers, a drag on the right
// half aims. Each half follows the finger that went down on it and ignores the others, so one
// thumb steers both ways while the other aims.
//
// Steering works like a wheel under the thumb: the finger's offset from where it went down turns
// the car (full lock at `range`), back to that point goes straight, and letting go straightens
// it. A thumb that pushes past full lock drags the centre along, so coming back steers the
// other way at once.
//
// Aiming works like a trackpad: a drag moves the aim point across the road by the drag's
// length, and the aim stays where it was left when the thumb comes up.

#include <string>

#include "platform/object.h"

namespace lf {

class InputSystem;
class RectTransform;

class ThumbSteer : public Component {
  public:
    Ref<InputSystem> input;
    float range = 150;        // canvas units of offset for full lock
    float deadZone = 10;      // canvas units around the centre that keep the car straight
    Ref<RectTransform> knob;  // shows the offset (optional)
    float knobTravel = 110;   // canvas units the knob moves at full lock

    bool held() const { return pointerId_ >= 0; }
    // The steering asked for now, -1 (left) .. 1 (right); 0 when not held.
    float value() const { return value_; }

    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // The steering for an offset from the centre (canvas units).
    static float SteerFor(float offset, float range, float deadZone);

  private:
    void Hold(float v);
    void Release();
    void ShowKnob();
    int pointerId_ = -1;
    float centre_ = 0;  // canvas x where the wheel stands straight
    float value_ = 0;
};

class ThumbAim : public Component {
  public:
    std::string axisName = "Horizontal";
    float range = 260;        // canvas units of drag from the aim's centre to a side of the road
    Ref<RectTransform> knob;  // shows where the aim rests (optional)
    float knobTravel = 150;   // canvas units from the knob's centre to either end

    bool held() const { return pointerId_ >= 0; }
    float value() const { return value_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  private:
    int pointerId_ = -1;
    float value_ = 0;
};

}  // namespace lf

#include "game/vehicle/thumb_controls.h"

#include <cmath>

#include "game/vehicle/input_system.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lf {

namespace {
void SetKnobX(const Ref<RectTransform>& knob, float x) {
    if (RectTransform* k = knob.get()) {
        const Vector2 at = k->anchoredPosition();
        k->setAnchoredPosition({x, at.y});
    }
}
}  // namespace

// ------------------------------------------------------------------------------- steering

float ThumbSteer::SteerFor(float offset, float range, float deadZone) {
    const float size = std::fabs(offset);
    if (size <= deadZone || range <= deadZone) return 0;
    const float share = Mathf::Clamp01((size - deadZone) / (range - deadZone));
    return offset < 0 ? -share : share;
}

void ThumbSteer::OnPointerDown(const PointerEventData& e) {
    if (pointerId_ >= 0) return;
    pointerId_ = e.pointerId;
    centre_ = e.position.x;
    if (InputSystem* in = input.get()) in->controllType = ControllType::Mobile;
    Hold(0);
}

void ThumbSteer::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    float offset = e.position.x - centre_;
    if (offset > range) centre_ = e.position.x - range;
    if (offset < -range) centre_ = e.position.x + range;
    offset = e.position.x - centre_;
    Hold(SteerFor(offset, range, deadZone));
}

void ThumbSteer::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointerId_) Release();
}

void ThumbSteer::OnDisable() {
    Release();
}

void ThumbSteer::Hold(float v) {
    InputSystem* in = input.get();
    if (in) {
        in->ReleaseSteer(value_);
        in->HoldSteer(v);
    }
    value_ = v;
    ShowKnob();
}

void ThumbSteer::Release() {
    if (pointerId_ < 0) return;
    pointerId_ = -1;
    if (InputSystem* in = input.get()) in->ReleaseSteer(value_);
    value_ = 0;
    ShowKnob();
}

void ThumbSteer::ShowKnob() {
    SetKnobX(knob, value_ * knobTravel);
}

// ------------------------------------------------------------------------------- aiming

// A scheme switched on mid-run, or a new run, starts aiming where the aim is now: the middle
// of the road unless a stick or the gamepad holds it elsewhere.
void ThumbAim::OnEnable() {
    value_ = engine().input().VirtualAxis(axisName);
    pointerId_ = -1;
}

// Shows where the aim is, whoever moves it (the thumb, the gamepad's right stick).
void ThumbAim::Update() {
    SetKnobX(knob, engine().input().VirtualAxis(axisName) * knobTravel);
}

void ThumbAim::OnPointerDown(const PointerEventData& e) {
    if (pointerId_ >= 0) return;
    pointerId_ = e.pointerId;
    // Takes over from wherever the aim is: the right stick may have moved it since.
    value_ = engine().input().VirtualAxis(axisName);
    engine().input().SetVirtualAxis(axisName, value_, true);
}

void ThumbAim::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointerId_ || range <= 0) return;
    value_ = Mathf::Clamp(value_ + e.delta.x / range, -1.0f, 1.0f);
    engine().input().SetVirtualAxis(axisName, value_, true);
}

void ThumbAim::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = -1;
    engine().input().RestVirtualAxis(axisName, value_);
}

// Put away (another scheme, the end of the scene): the aim goes back to the middle, as the
// on-screen stick leaves it when let go.
void ThumbAim::OnDisable() {
    pointerId_ = -1;
    value_ = 0;
    engine().input().SetVirtualAxis(axisName, 0, false);
}

}  // namespace lf

// The aim stick: the finger's sideways offset from the stick's centre becomes the virtual axis.

#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lf {

void TouchStick::OnPointerDown(const PointerEventData& e) {
    if (held()) return;  // a second finger on the stick does not take it over
    pointerId_ = e.pointerId;
    Follow(e);
}

void TouchStick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointerId_) Follow(e);
}

void TouchStick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointerId_) Release();
}

// Hidden under a panel or switched off while held: let go, so the aim does not stick.
void TouchStick::OnDisable() {
    if (held()) Release();
}

void TouchStick::Follow(const PointerEventData& e) {
    const RectTransform* rt = GetComponent<RectTransform>();
    Vector2 centre = rt && rt->laidOut() ? rt->canvasRect().center() : e.pressPosition;
    // The range is in the stick's own units; a scaled stick scales its range with it.
    float unitsToCanvas = 1.0f;
    if (rt && rt->laidOut() && std::fabs(rt->rect().width) > 1e-4f)
        unitsToCanvas = rt->canvasRect().width / std::fabs(rt->rect().width);
    float range = movementRange * unitsToCanvas;
    float v = range > 1e-4f ? (e.position.x - centre.x) / range : 0.0f;
    value_ = Mathf::Clamp(v, -1.0f, 1.0f);
    engine().input().SetVirtualAxis(axisName, value_, true);
    if (RectTransform* knob = handle.get()) knob->setAnchoredPosition({value_ * movementRange, 0});
}

void TouchStick::Release() {
    pointerId_ = -1;
    value_ = 0;
    engine().input().SetVirtualAxis(axisName, 0.0f, false);
    if (RectTransform* knob = handle.get()) knob->setAnchoredPosition({0, 0});
}

}  // namespace lf

// Slider value, range and visuals, and dragging.

#include <cmath>

#include "platform/ui.h"

namespace lf {

namespace {
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

// The ends may be given in either order. For whole numbers the rounded value is clamped again to
// whole numbers within the range: between 0.5 and 2.5, a value of 2.5 rounds to 3 and comes back
// to 2.
float Slider::Clamped(float v) const {
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = Mathf::Clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::Set(float v, bool notify) {
    // NaN would never compare equal to the stored value, so it is turned away first.
    if (std::isnan(v)) return;
    float next = Clamped(v);
    bool changed = next != value_;
    value_ = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::setMinValue(float v) {
    if (std::isnan(v) || v == minValue_) return;
    minValue_ = v;
    // Setting the value again clamps it to the new range and moves the visuals; listeners hear of
    // it only if the clamp changed the value.
    Set(value_, true);
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v) || v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // A range of no width has no meaningful share, so it reads as 0.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float n) {
    if (std::isnan(n)) return;
    setValue(Mathf::Lerp(minValue_, maxValue_, n));
}

bool Slider::vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// The fill spans the value's share of its parent along the slider's axis and all of it across;
// the handle sits on the value's point and spans its parent across.
void Slider::UpdateVisuals() {
    // Horizontally, a share of 0.3 fills anchors 0 to 0.3, or 0.7 to 1 when reversed, where the
    // handle sits at 0.7.
    int axis = vertical() ? 1 : 0;
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reversed())
            Axis(fill->anchorMin, axis) = 1.0f - n;
        else
            Axis(fill->anchorMax, axis) = n;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        float at = reversed() ? 1.0f - n : n;
        Axis(handle->anchorMin, axis) = at;
        Axis(handle->anchorMax, axis) = at;
    }
}

// The pointer's place along the area the handle (or else the fill) moves in.
void Slider::SetFromPointer(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The handle's parent is tried first, then the fill's; the slider's own rectangle is the last
    // resort.
    for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
        if (!part || area) continue;
        if (Transform* p = part->transform().parent())
            area = p->gameObject().GetComponent<RectTransform>();
    }
    if (!area) area = GetComponent<RectTransform>();
    // Before layout has run there is no rectangle to measure the pointer against.
    if (!area || !area->laidOut()) return;
    Rect r = area->canvasRect();
    float t = vertical() ? (r.height > 0 ? (e.position.y - r.y) / r.height : 0.0f)
                         : (r.width > 0 ? (e.position.x - r.x) / r.width : 0.0f);
    t = Mathf::Clamp01(t);
    // A pointer 30 units into a 120-unit area gives 0.25, or 0.75 when reversed. Beyond the ends
    // it stays at 0 or 1.
    setNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the value and visuals into line without notifying, as enabling is not a change of
    // value by the player.
    Set(value_, false);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (interactable()) SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    // Checked on each drag event, so a slider disabled in mid-drag stops following the pointer.
    if (interactable()) SetFromPointer(e);
}

}  // namespace lf

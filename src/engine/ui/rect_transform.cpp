// Rectangle accessors and the canvas scaler. The layout itself runs in UiSystem.

#include <cmath>

#include "engine/core/object_records.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lf {

RectTransform::RectTransform() {
    // The record gets the address of a member of this object, so the object must not be moved in
    // memory while the record is in use.
    RecordOf(*this).lent = &layout_;
}
Canvas::Canvas() {
    RecordOf(*this).lent = &layout_;
}

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vector2 v) {
    // The position lives in the transform's x and y; z is read back so that it survives.
    Vector3 p = transform().localPosition();
    transform().setLocalPosition({v.x, v.y, p.z});
}

Vector2 RectTransform::offsetMin() const {
    // At position (100, 50) with size (40, 20) and a central pivot, offsetMin is (80, 40) and
    // offsetMax is (120, 60).
    return anchoredPosition() - Mul(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta, Vector2::one() - pivot);
}

void RectTransform::setOffsetMin(Vector2 v) {
    // The shift must be taken before sizeDelta changes, since offsetMin reads it. Moving the left
    // edge from 80 to 90 in a 40 wide rectangle makes it 30 wide and moves a central pivot by 5,
    // which leaves the right edge at 120.
    Vector2 shift = v - offsetMin();
    sizeDelta -= shift;
    setAnchoredPosition(anchoredPosition() + Mul(shift, Vector2::one() - pivot));
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 shift = v - offsetMax();
    sizeDelta += shift;
    setAnchoredPosition(anchoredPosition() + Mul(shift, pivot));
}

void RectTransform::Pin(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    sizeDelta = size;
    setAnchoredPosition(position);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The anchors span the parent, so the margins become a negative size: left 10 and right 30
    // give -40. The position then depends on the current pivot, so set the pivot before calling
    // this.
    sizeDelta = {-(left + right), -(bottom + top)};
    setAnchoredPosition(Vector2{left, bottom} + Mul(sizeDelta, pivot));
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    // Written as a negated test so that NaN sizes also end up at scale 1.
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
    float sx = screen.x / reference.x;
    float sy = screen.y / reference.y;
    if (mode == ScreenMatchMode::Expand) return std::min(sx, sy);
    float t = Mathf::Clamp01(match);
    // Blending logarithms balances opposite ratios: 2 and 0.5 at match 0.5 give 1, where a plain
    // average gives 1.25.
    return Mathf::Exp2(Mathf::LerpUnclamped(Mathf::Log2(sx), Mathf::Log2(sy), t));
}

void Canvas::OnEnable() {
    engine().ui().RegisterCanvas(*this);
}
void Canvas::OnDisable() {
    engine().ui().UnregisterCanvas(*this);
}

}  // namespace lf

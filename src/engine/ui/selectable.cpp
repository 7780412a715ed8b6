// Press state and tint shared by the pressable widgets; buttons and hold buttons.

#include "platform/ui.h"

namespace lf {

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    RefreshLook();
}

SelectionState Selectable::currentState() const {
    if (!interactable_) return SelectionState::Disabled;
    return pressCount_ > 0 ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::RefreshLook() {
    Graphic* g = targetGraphic.get();
    if (!g) {
        // Looked up late: builders often add the widget before its image.
        g = GetComponent<Graphic>();
        targetGraphic = g;
    }
    if (!g) return;
    SelectionState s = currentState();
    g->state_ = s;
    g->tint_ = s == SelectionState::Normal    ? colors.normalColor
               : s == SelectionState::Pressed ? colors.pressedColor
                                              : colors.disabledColor;
}

void Selectable::OnEnable() {
    RefreshLook();
}

// A hidden widget forgets its presses: the fingers' releases will not reach it.
void Selectable::OnDisable() {
    pressCount_ = 0;
    RefreshLook();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    ++pressCount_;
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    if (pressCount_ > 0) --pressCount_;
    RefreshLook();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable() && isActiveAndEnabled()) onClick.Invoke();
}

void HoldButton::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!wasHeld_ && held()) {
        wasHeld_ = true;
        onPress.Invoke();
    }
}

void HoldButton::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (wasHeld_ && !held()) {
        wasHeld_ = false;
        onRelease.Invoke();
    }
}

void HoldButton::OnDisable() {
    Selectable::OnDisable();
    if (wasHeld_) {
        wasHeld_ = false;
        onRelease.Invoke();
    }
}

}  // namespace lf

// Toggle state and its checkmark.

#include "platform/ui.h"

namespace lf {

void Toggle::Set(bool on, bool notify) {
    bool changed = on != isOn_;
    isOn_ = on;
    UpdateGraphic();
    if (changed && notify) onValueChanged.Invoke(isOn_);
}

// A checkmark on its own object is shown and hidden with that object, so whatever is under it
// (a knob, a label) goes with it; one on the toggle's own object is only switched off.
void Toggle::UpdateGraphic() {
    Graphic* g = graphic.get();
    if (!g) return;
    if (&g->gameObject() == &gameObject())
        g->setEnabled(isOn_);
    else
        g->gameObject().SetActive(isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable() && isActiveAndEnabled()) setIsOn(!isOn_);
}

}  // namespace lf

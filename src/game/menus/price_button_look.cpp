/*
 * Keeps the last state shown and paints it on the button's Image, at Awake and on each change of
 * state.
 */
#include "game/menus/price_button_look.h"

#include "platform/ui.h"

namespace lf {

void PriceButtonLook::Awake() {
    Apply();
}

void PriceButtonLook::Show(State state) {
    if (state == state_) return;
    state_ = state;
    Apply();
}

void PriceButtonLook::Apply() {
    Image* face = GetComponent<Image>();
    if (!face) return;
    switch (state_) {
        case State::Affordable:
            face->color = normal;
            break;
        case State::Done:
            face->color = done;
            break;
        case State::Short:
            // Worked out from normal, not from the present colour, so repeats don't darken it
            // further: white gives 0.45, 0.45, 0.45, 0.75.
            face->color = {normal.r * shortShade, normal.g * shortShade, normal.b * shortShade,
                           normal.a * shortAlpha};
            break;
    }
}

}  // namespace lf

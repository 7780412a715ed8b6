/*
 * Switches the screen between the two control sets and keeps the drag help in step. Awake applies
 * the stored scheme; Apply can run again at any time, and scheme_ then decides which help aimHelp,
 * StartingHelp and RevealAimHelp work with.
 */
#include "game/vehicle/controls_layout.h"

#include "game/core/saved_keys.h"
#include "game/vehicle/starting_help.h"
#include "game/vehicle/tutorial.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace lf {

ControlScheme StoredControlScheme(Prefs& prefs) {
    const int stored =
        prefs.GetInt(SavedKeys::ControlScheme, static_cast<int>(kDefaultControlScheme));
    if (stored == static_cast<int>(ControlScheme::Buttons)) return ControlScheme::Buttons;
    if (stored == static_cast<int>(ControlScheme::TwoThumbs)) return ControlScheme::TwoThumbs;
    // A stored 7, say, matches neither scheme and ends up here.
    return kDefaultControlScheme;
}

void ControlsLayout::Awake() {
    Apply(StoredControlScheme(engine().prefs()));
}

Tutorial* ControlsLayout::aimHelp() const {
    return (scheme_ == ControlScheme::Buttons ? buttonsHelp : thumbsHelp).get();
}

// A help already revealed moves with the scheme: its words and finger show on the new controls.
void ControlsLayout::Apply(ControlScheme scheme) {
    // Must be read before scheme_ changes, because aimHelp() follows scheme_ and would otherwise
    // return the new set's help, leaving the old one enabled with its finger showing.
    Tutorial* before = aimHelp();
    const bool revealed = before && before->enabled();
    if (revealed) {
        before->setEnabled(false);
        if (before->finger) before->finger->SetActive(false);
    }
    scheme_ = scheme;
    if (GameObject* b = buttons.get()) b->SetActive(scheme == ControlScheme::Buttons);
    if (GameObject* t = thumbs.get()) t->SetActive(scheme == ControlScheme::TwoThumbs);
    if (StartingHelp* help = startingHelp.get()) help->tutorial = aimHelp();
    if (revealed) RevealAimHelp();
}

void ControlsLayout::RevealAimHelp() {
    if (Tutorial* help = aimHelp()) {
        help->setEnabled(true);
        if (help->finger) help->finger->SetActive(true);
    }
}

}  // namespace lf

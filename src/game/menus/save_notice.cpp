/*
 * Takes the store's notice at start, turns it into words and opens the window only if there are
 * any.
 */
#include "game/menus/save_notice.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace lf {

std::string_view SaveNotice::Words(PrefsNotice notice) {
    switch (notice) {
        case PrefsNotice::NewGame:
            return "YOUR SAVED GAME COULD NOT BE READ, SO THIS IS A NEW GAME.";
        case PrefsNotice::NotSaved:
            return "LANEFIRE IS ALREADY OPEN IN ANOTHER WINDOW OR TAB, SO NOTHING YOU PLAY HERE "
                   "WILL BE SAVED.";
        case PrefsNotice::None:
            break;
    }
    // None ends up here: the empty text tells Start to leave the window alone.
    return {};
}

void SaveNotice::Start() {
    const std::string_view words = Words(engine().prefs().TakeNotice());
    if (words.empty()) return;
    if (Text* t = message.get()) t->SetPhrase(words);
    if (GameObject* w = window.get()) w->SetActive(true);
}

}  // namespace lf

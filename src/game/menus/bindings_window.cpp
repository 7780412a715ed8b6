/*
 * Shows the two places of each bindable action for one device and lets the player rebind them.
 * Choose marks a place as waiting and turns on the input's capturing; Update then polls until a
 * key or button arrives, ends the wait and passes the code to Bind. Show redraws the captions from
 * the stored bindings after each change. While nothing waits action_ is -1, and StopWaiting is
 * what pairs that with capturing switched off.
 */
#include "game/menus/bindings_window.h"

#include <cctype>

#include "game/menus/desktop_texts.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/texts.h"
#include "platform/ui.h"

namespace lf {

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for a negative char, which a byte of
    // a non-ASCII name can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void BindingsWindow::OnEnable() {
    action_ = -1;
    Show();
}

void BindingsWindow::OnDisable() {
    // Closing the window in the middle of a wait must end it, or the input would be left
    // capturing.
    StopWaiting();
}

std::string BindingsWindow::PlaceCaption(int code) const {
    if (device == BindingDevice::Controller)
        return std::string(DesktopTexts::ButtonName(static_cast<PadButton>(code)));
    if (code <= 0) return std::string(DesktopTexts::Unbound);
    return Upper(engine().input().KeyName(static_cast<KeyCode>(code)));
}

// In the player's language: the named keys and buttons are phrases of the catalogue (a key's
// letter shows as it is); a long name shrinks by the interface's rule to keep in its place.
void BindingsWindow::ShowPlace(Text& caption, int code) const {
    const std::string name = PlaceCaption(code);
    // On the keyboard both 0 and -1 count as unbound here; a controller place is compared with
    // PadButton::None instead.
    const bool none = device == BindingDevice::Controller
                          ? static_cast<PadButton>(code) == PadButton::None
                          : code <= 0;
    if (none)
        caption.SetPhrase(DesktopTexts::Unbound);
    else
        caption.SetPhraseIn(device == BindingDevice::Controller ? DesktopTexts::ButtonNames
                                                                : DesktopTexts::KeyNames,
                            name);
}

void BindingsWindow::Show() {
    Prefs& prefs = engine().prefs();
    const auto actions = BindableActions();
    const bool keyboard = device == BindingDevice::Keyboard;
    for (std::size_t a = 0; a < actions.size() && a < places.size(); ++a) {
        for (int p = 0; p < 2; ++p) {
            Text* caption = places[a][p].get();
            if (!caption) continue;
            // At most one place waits; with action_ at -1 no index matches and each face gets the
            // idle colour.
            const bool waits = static_cast<int>(a) == action_ && p == place_;
            if (Transform* face = caption->transform().parent())
                if (Image* image = face->gameObject().GetComponent<Image>())
                    image->color = waits ? waitingColor : idleColor;
            if (waits)
                caption->SetPhrase(keyboard ? DesktopTexts::PressAKey : DesktopTexts::PressAButton);
            else if (keyboard)
                ShowPlace(*caption, StoredKey(prefs, actions[a], p));
            else
                ShowPlace(*caption, static_cast<int>(StoredButton(prefs, actions[a], p)));
        }
    }
    if (Text* n = note.get()) {
        if (waiting())
            n->SetPhrase(keyboard ? DesktopTexts::WaitingForKey : DesktopTexts::WaitingForButton,
                         {engine().texts().Get(actions[action_].name)});
        else
            n->SetPhrase(keyboard ? DesktopTexts::KeyboardNote : DesktopTexts::ControllerNote);
    }
}

void BindingsWindow::Choose(int action, int place) {
    const int count = static_cast<int>(BindableActions().size());
    if (action < 0 || action >= count || place < 0 || place > 1) return;
    // Choosing the waiting place again cancels the wait. Choosing another one moves the wait
    // there, with capturing left on.
    if (action == action_ && place == place_) {
        StopWaiting();
        return;
    }
    action_ = action;
    place_ = place;
    engine().input().SetCapturing(true);
    Show();
}

void BindingsWindow::StopWaiting() {
    if (!waiting()) return;
    action_ = -1;
    engine().input().SetCapturing(false);
    Show();
}

void BindingsWindow::Defaults() {
    StopWaiting();
    RestoreDefaultBindings(engine(), device);
    Show();
}

void BindingsWindow::Update() {
    if (!waiting()) return;
    const Input& input = engine().input();
    const KeyCode key = input.keyPressed();
    // Tested before the device is looked at, so these keys cancel a controller wait as well and
    // are not bound from here.
    if (key == KeyCodes::Escape || key == KeyCodes::AcBack) {
        StopWaiting();
        return;
    }
    int code = 0;
    if (device == BindingDevice::Keyboard)
        code = key;
    else
        code = static_cast<int>(input.buttonPressed());
    // Nothing was pressed this frame, so the wait goes on.
    if (code == 0) return;
    // The action is looked up before StopWaiting sets action_ to -1, which is no valid index.
    const BindableAction& action = BindableActions()[action_];
    const int place = place_;
    StopWaiting();
    Bind(engine(), device, action, place, code);
    // StopWaiting has already redrawn, but with the old binding; this second pass shows the new
    // one.
    Show();
}

}  // namespace lf

#include "game/menus/bindings_window.h"

#include <cctype>

#include "game/menus/desktop_texts.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace lf {

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "{0}" in a phrase replaced by `value`.
std::string Fill(std::string_view phrase, std::string_view value) {
    std::string out(phrase);
    const std::size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}

// Long key names ("KEYPAD ENTER") shrink to keep inside their place.
float CaptionSize(std::string_view caption) {
    constexpr float kFull = 40, kFitsFull = 9;
    const float n = static_cast<float>(caption.size());
    return n <= kFitsFull ? kFull : kFull * kFitsFull / n;
}

}  // namespace

void BindingsWindow::OnEnable() {
    action_ = -1;
    Show();
}

void BindingsWindow::OnDisable() { StopWaiting(); }

std::string BindingsWindow::PlaceCaption(int code) const {
    if (device == BindingDevice::Controller)
        return std::string(DesktopTexts::ButtonName(static_cast<PadButton>(code)));
    if (code <= 0) return std::string(DesktopTexts::Unbound);
    return Upper(engine().input().KeyName(static_cast<KeyCode>(code)));
}

void BindingsWindow::Show() {
    Prefs& prefs = engine().prefs();
    const auto actions = BindableActions();
    const bool keyboard = device == BindingDevice::Keyboard;
    for (std::size_t a = 0; a < actions.size() && a < places.size(); ++a) {
        for (int p = 0; p < 2; ++p) {
            Text* caption = places[a][p].get();
            if (!caption) continue;
            const bool waits = static_cast<int>(a) == action_ && p == place_;
            if (Transform* face = caption->transform().parent())
                if (Image* image = face->gameObject().GetComponent<Image>())
                    image->color = waits ? waitingColor : idleColor;
            std::string text;
            if (waits)
                text = keyboard ? DesktopTexts::PressAKey : DesktopTexts::PressAButton;
            else if (keyboard)
                text = PlaceCaption(StoredKey(prefs, actions[a], p));
            else
                text = PlaceCaption(static_cast<int>(StoredButton(prefs, actions[a], p)));
            caption->fontSize = CaptionSize(text);
            caption->setText(text);
        }
    }
    if (Text* n = note.get()) {
        if (waiting())
            n->setText(Fill(keyboard ? DesktopTexts::WaitingForKey : DesktopTexts::WaitingForButton,
                            actions[action_].name));
        else
            n->setText(keyboard ? DesktopTexts::KeyboardNote : DesktopTexts::ControllerNote);
    }
}

void BindingsWindow::Choose(int action, int place) {
    const int count = static_cast<int>(BindableActions().size());
    if (action < 0 || action >= count || place < 0 || place > 1) return;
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
    if (key == KeyCodes::Escape || key == KeyCodes::AcBack) {
        StopWaiting();
        return;
    }
    int code = 0;
    if (device == BindingDevice::Keyboard)
        code = key;
    else
        code = static_cast<int>(input.buttonPressed());
    if (code == 0) return;
    const BindableAction& action = BindableActions()[action_];
    const int place = place_;
    StopWaiting();
    Bind(engine(), device, action, place, code);
    Show();
}

}  // namespace lf

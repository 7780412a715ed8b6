/*
 * Translates between the codes kept in the prefs and the KeyBinding values Input uses. Reads go
 * through StoredKey and StoredButton, which turn a stored number into a key or button, an empty
 * place or the default. Bind and RestoreDefaultBindings write only to the prefs and then call
 * ApplyStoredBindings, which rebuilds the binding of every action from them.
 */
#include "game/menus/key_bindings.h"

#include "game/core/saved_keys.h"
#include "game/menus/desktop_texts.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace lf {

namespace {

constexpr BindableAction kActions[] = {
    {Key::Left,
     DesktopTexts::SteerLeft,
     {SavedKeys::KeySteerLeft, SavedKeys::KeySteerLeft2},
     {SavedKeys::PadSteerLeft, SavedKeys::PadSteerLeft2}},
    {Key::Right,
     DesktopTexts::SteerRight,
     {SavedKeys::KeySteerRight, SavedKeys::KeySteerRight2},
     {SavedKeys::PadSteerRight, SavedKeys::PadSteerRight2}},
    {Key::Escape,
     DesktopTexts::Pause,
     {SavedKeys::KeyPause, SavedKeys::KeyPause2},
     {SavedKeys::PadPause, SavedKeys::PadPause2}},
};

constexpr int kButtonCount = static_cast<int>(PadButton::Count);

// Zero and negative codes are refused because 0 and -1 are the stored marks for a default and an
// empty place.
bool IsKey(int code) {
    return code > 0 && code < KeyCodes::Count && !Input::Reserved(static_cast<KeyCode>(code));
}
bool IsButton(int code) {
    return code > 0 && code < kButtonCount;
}

// The place indexes an array of two unchecked, so callers must pass 0 or 1.
std::string_view SavedKey(const BindableAction& a, BindingDevice device, int place) {
    return device == BindingDevice::Keyboard ? a.keyboardKeys[place] : a.controllerKeys[place];
}

// The binding Input gets for an action: its places as stored, the rest of the button's binding
// (the other device's places are stored apart) as it is.
KeyBinding StoredBinding(Prefs& prefs, const BindableAction& a) {
    KeyBinding b;
    for (int place = 0; place < 2; ++place) {
        b.keys[place] = StoredKey(prefs, a, place);
        b.buttons[place] = StoredButton(prefs, a, place);
    }
    return b;
}

}  // namespace

std::span<const BindableAction> BindableActions() {
    return kActions;
}

KeyCode StoredKey(Prefs& prefs, const BindableAction& action, int place) {
    const int v = prefs.GetInt(action.keyboardKeys[place], SavedKeys::kBindingDefault);
    // The empty mark is tested before IsKey, which would also reject it and let the default come
    // back.
    if (v == SavedKeys::kBindingNone) return KeyCodes::None;
    if (IsKey(v)) return static_cast<KeyCode>(v);
    return Input::DefaultBinding(action.key).keys[place];
}

PadButton StoredButton(Prefs& prefs, const BindableAction& action, int place) {
    const int v = prefs.GetInt(action.controllerKeys[place], SavedKeys::kBindingDefault);
    if (v == SavedKeys::kBindingNone) return PadButton::None;
    if (IsButton(v)) return static_cast<PadButton>(v);
    return Input::DefaultBinding(action.key).buttons[place];
}

void ApplyStoredBindings(Engine& engine) {
    Prefs& prefs = engine.prefs();
    for (const BindableAction& a : kActions)
        engine.input().SetBinding(a.key, StoredBinding(prefs, a));
}

bool Bind(Engine& engine, BindingDevice device, const BindableAction& action, int place, int code) {
    const bool keyboard = device == BindingDevice::Keyboard;
    if (place < 0 || place > 1 || !(keyboard ? IsKey(code) : IsButton(code))) return false;
    Prefs& prefs = engine.prefs();
    for (const BindableAction& other : kActions) {
        for (int p = 0; p < 2; ++p) {
            if (&other == &action && p == place) continue;
            // Compares what the place really holds, defaults included. If PAUSE has nothing stored
            // but its default is the new code, it is stored as empty; otherwise that default would
            // still answer to the key.
            const int held = keyboard ? StoredKey(prefs, other, p)
                                      : static_cast<int>(StoredButton(prefs, other, p));
            if (held == code) prefs.SetInt(SavedKey(other, device, p), SavedKeys::kBindingNone);
        }
    }
    prefs.SetInt(SavedKey(action, device, place), code);
    ApplyStoredBindings(engine);
    return true;
}

void RestoreDefaultBindings(Engine& engine, BindingDevice device) {
    Prefs& prefs = engine.prefs();
    // Stores the default mark rather than the default keys themselves, so StoredKey and
    // StoredButton look them up on each read. Places that Bind had emptied are filled again too.
    for (const BindableAction& a : kActions)
        for (int place = 0; place < 2; ++place)
            prefs.SetInt(SavedKey(a, device, place), SavedKeys::kBindingDefault);
    ApplyStoredBindings(engine);
}

}  // namespace lf

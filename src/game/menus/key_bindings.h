#pragma once
// The keys and controller buttons the player has bound to steering and pausing, as stored and
// as Input uses them. Each bindable button has two places on the keyboard and two on a
// controller; a stored 0 leaves a place at its default, -1 leaves it empty (see SavedKeys).
// A key or button bound to one place leaves every other place it held, so one press never
// does two things.

#include <array>
#include <span>
#include <string_view>

#include "platform/input.h"

namespace lf {

class Engine;
class Prefs;

enum class BindingDevice { Keyboard, Controller };

struct BindableAction {
    Key key;                                       // the button it presses
    std::string_view name;                         // what the bindings window calls it
    std::array<std::string_view, 2> keyboardKeys;  // the saved keys of its two places
    std::array<std::string_view, 2> controllerKeys;
};

// In the bindings window's order: steer left, steer right, pause.
std::span<const BindableAction> BindableActions();

// What a place holds once the stored value is read: the stored key or button, nothing, or the
// place's default. A value that names no key (a corrupt store) counts as the default, as do a
// window's own keys (Escape, F11), which are never bound.
KeyCode StoredKey(Prefs& prefs, const BindableAction& action, int place);
PadButton StoredButton(Prefs& prefs, const BindableAction& action, int place);

// Hands every stored binding to Input (at start-up, after a reset of the store).
void ApplyStoredBindings(Engine& engine);
// Binds `code` (or a controller button, as its PadButton number) to one place of an action,
// clears it from every other place of the device, stores the lot and applies it. False (and
// nothing changes) for a key the window keeps for itself.
bool Bind(Engine& engine, BindingDevice device, const BindableAction& action, int place, int code);
// Every place of the device back to its default.
void RestoreDefaultBindings(Engine& engine, BindingDevice device);

}  // namespace lf

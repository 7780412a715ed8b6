#pragma once
// The player's texts of the desktop's settings: the full-screen switch and the bindings window
// of keys and controller buttons, each a whole phrase ("{0}" is filled in where it stands).

#include <string_view>

#include "platform/input.h"

namespace lf::DesktopTexts {

inline constexpr std::string_view FullScreen = "FULL SCREEN";
inline constexpr std::string_view Keyboard = "KEYBOARD";
inline constexpr std::string_view Controller = "CONTROLLER";
inline constexpr std::string_view Change = "CHANGE";
inline constexpr std::string_view Defaults = "DEFAULTS";
inline constexpr std::string_view Done = "DONE";

// The bound buttons' names.
inline constexpr std::string_view SteerLeft = "STEER LEFT";
inline constexpr std::string_view SteerRight = "STEER RIGHT";
inline constexpr std::string_view Pause = "PAUSE";

// A place of a binding: empty, or waiting for the key or button to bind.
inline constexpr std::string_view Unbound = "NONE";
inline constexpr std::string_view PressAKey = "PRESS A KEY";
inline constexpr std::string_view PressAButton = "PRESS A BUTTON";

// Under the bindings: what cannot be changed, and what a waiting place wants.
inline constexpr std::string_view KeyboardNote =
    "ESCAPE ALWAYS GOES BACK. F11 OR ALT+ENTER SWITCHES FULL SCREEN.";
inline constexpr std::string_view ControllerNote =
    "THE LEFT STICK STEERS AND THE RIGHT STICK AIMS.";
inline constexpr std::string_view WaitingForKey = "PRESS THE KEY FOR {0}. ESCAPE CANCELS.";
inline constexpr std::string_view WaitingForButton = "PRESS THE BUTTON FOR {0}. ESCAPE CANCELS.";

// The contexts of the catalogue's key and button names ("LEFT" the arrow key, "LB" the
// shoulder button). A key's name comes from the window in English capitals; a letter or digit
// key, not in the catalogue, shows as it is.
inline constexpr std::string_view KeyNames = "key";
inline constexpr std::string_view ButtonNames = "controller button";

// A controller button's name, as the standard layout marks it.
constexpr std::string_view ButtonName(PadButton b) {
    switch (b) {
        case PadButton::A:
            return "A";
        case PadButton::B:
            return "B";
        case PadButton::X:
            return "X";
        case PadButton::Y:
            return "Y";
        case PadButton::Back:
            return "BACK";
        case PadButton::Guide:
            return "GUIDE";
        case PadButton::Start:
            return "START";
        case PadButton::LeftStick:
            return "LEFT STICK";
        case PadButton::RightStick:
            return "RIGHT STICK";
        case PadButton::LeftShoulder:
            return "LB";
        case PadButton::RightShoulder:
            return "RB";
        case PadButton::LeftTrigger:
            return "LT";
        case PadButton::RightTrigger:
            return "RT";
        case PadButton::DpadUp:
            return "D-PAD UP";
        case PadButton::DpadDown:
            return "D-PAD DOWN";
        case PadButton::DpadLeft:
            return "D-PAD LEFT";
        case PadButton::DpadRight:
            return "D-PAD RIGHT";
        case PadButton::None:
        case PadButton::Count:
            break;
    }
    return Unbound;
}

}  // namespace lf::DesktopTexts

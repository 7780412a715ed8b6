#pragma once
// The settings a desktop adds: FULL SCREEN on the view page (where the window can switch), and
// KEYBOARD and CONTROLLER on the controls page (where there is a keyboard), each opening its
// bindings window over the settings.

#include <string>
#include <string_view>

namespace lf {
class BackKey;
class Engine;
class GameObject;
struct BindableAction;
}  // namespace lf

namespace lf::content {

class SettingsPage;

inline constexpr std::string_view kKeyboardBindings = "Keyboard Bindings";
inline constexpr std::string_view kControllerBindings = "Controller Bindings";
inline constexpr std::string_view kCloseBindings = "Card/Close Bindings";

void AddDesktopSettings(Engine& e, GameObject& settingsWindow, SettingsPage& controls,
                        SettingsPage& view);

// The name of the button of a binding's place (0 or 1) in its window: "STEER LEFT 1".
std::string PlaceName(const BindableAction& action, int place);

// Back shuts a bindings window before the settings under it.
void AddBindingsToBackKey(BackKey& back, GameObject& settingsWindow);

}  // namespace lf::content

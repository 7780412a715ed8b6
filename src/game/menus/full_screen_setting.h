#pragma once
// The full-screen switch of the settings (desktops), and the stored choice: "FullScreen" holds
// 1 for full screen, else the game runs in a window. F11 and Alt+Enter switch too (the window
// keeps those keys); every change, however made, is stored at once and shown on the switch.

#include "platform/object.h"

namespace lf {

class Engine;
class Prefs;
class Toggle;

class FullScreenSetting : public Component {
  public:
    Ref<Toggle> fullScreenToggle;

    // Shows the window's state on the switch and listens to it.
    void Start() override;
    // Follows F11 and Alt+Enter while the switch is shown.
    void Update() override;

    void Set_FullScreen();
};

// Whether the stored choice is full screen.
bool StoredFullScreen(Prefs& prefs);
void StoreFullScreen(Prefs& prefs, bool on);
// Applies the stored choice to the window, and from now on stores each change of it.
void ApplyStoredFullScreen(Engine& engine);

}  // namespace lf

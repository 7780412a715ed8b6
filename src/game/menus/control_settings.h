#pragma once
// The settings of how the game is played with the hands: the control scheme (the steering
// buttons with the aim stick, or the two drag halves) and vibration. Each change is stored at
// once and acts at once: a level showing switches its controls, the vibration switch acts on
// the next pulse.

#include <array>
#include <string_view>

#include "platform/object.h"

namespace lf {

class Dropdown;
class Engine;
class Prefs;
class Toggle;

class ControlSettings : public Component {
  public:
    Ref<Dropdown> scheme;  // entries in ControlScheme's order
    Ref<Toggle> vibration;

    // The dropdown's entries, by ControlScheme value: the words the level's help uses ("DRAG
    // HERE TO STEER").
    static constexpr std::array<std::string_view, 2> kSchemeNames{"BUTTONS", "DRAG"};

    // Fills the widgets from the store and listens to them.
    void Start() override;

    void SetScheme();
    void SetVibration();
};

// The stored vibration switch: off only when 0 is stored.
bool StoredVibration(Prefs& prefs);
// Hands the stored control settings to the engine (vibration on or off).
void ApplyStoredControls(Engine& engine);

}  // namespace lf

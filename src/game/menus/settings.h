#pragma once
// The settings screen: the music switch, the sound-effects switch, the graphics quality and the
// music volume. Each change is stored at once and acts at once: the music switch and volume on
// the music, the effects switch on sound effects and particle effects, the quality on the
// picture.

#include "platform/object.h"

namespace lf {

class Dropdown;
class Engine;
class Slider;
class Toggle;

class Settings : public Component {
  public:
    Ref<Toggle> Music;
    Ref<Toggle> Effect;
    Ref<Dropdown> qualityDrop;
    Ref<Slider> musicVolume;

    // Fills the widgets from the store and listens to them.
    void Start() override;

    void Set_Music();
    void Set_Effect();
    void SetQualityLevel();
    void Set_MusicVolume();

  private:
    Routine Music_Save();
    Routine Effect_Save();
};

// Hands the stored settings to the mixer, the renderer, the quality level, the window (full
// screen), the input (key bindings) and the controls (ApplyStoredControls: vibration): at
// start-up, and again once the garage has written the first-run defaults.
void ApplyStoredSettings(Engine& engine);

}  // namespace lf

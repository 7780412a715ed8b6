#pragma once
// The settings rows for how the game reads and moves: the text size (100%, 125%, 150%), the
// colour palette of the fight's cues (standard, or one made for protanopia, deuteranopia or
// tritanopia) and reduce motion (no camera shake, gentler flashes). Each is stored under a key
// of its own ("TextSize", "Palette", "ReduceMotion") and acts at once.

#include <array>
#include <string_view>

#include "platform/object.h"

namespace lf {

class Dropdown;
class Engine;
class Toggle;

class ViewSettings : public Component {
  public:
    // The text sizes the setting offers, as phrases and as scales of the interface's text.
    static constexpr std::array<std::string_view, 3> kTextSizeNames{"100%", "125%", "150%"};
    static constexpr std::array<float, 3> kTextScales{1.0f, 1.25f, 1.5f};

    Ref<Dropdown> textSizeDrop;
    Ref<Dropdown> paletteDrop;
    Ref<Toggle> reduceMotion;

    // Fills the widgets from the store and listens to them.
    void Start() override;

    void SetTextSize();
    void SetPalette();
    void SetReduceMotion();
};

// Hands the stored text size to the interface, and the palette and reduce motion to the
// picture (at start-up, with the other stored settings).
void ApplyViewSettings(Engine& engine);

}  // namespace lf

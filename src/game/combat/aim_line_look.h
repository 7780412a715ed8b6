#pragma once
// The look of an aim line in the player's colour palette (Graphics::palette()): the player's
// line solid, the bandits' and the boss's dashed, in the palette's colours. Colour is never the
// only cue: whatever the palette, a dashed line is one aimed at the player. It follows a change
// of palette at once, even while the game is paused.

#include <cstdint>

#include "platform/object.h"

namespace lf {

class LineRenderer;

class AimLineLook : public Component {
  public:
    enum class Role : std::uint8_t { Player, Enemy };
    static constexpr float kDash = 1.5f;  // world units of each dash of an enemy's line
    static constexpr float kGap = 1.0f;

    Ref<LineRenderer> line;
    Role role = Role::Player;
    // The palette gives the colour; these its opacity at either end.
    float startAlpha = 1;
    float endAlpha = 1;

    void OnEnable() override { Apply(); }
    void LateUpdate() override;

  private:
    void Apply();
    int applied_ = -1;
};

}  // namespace lf

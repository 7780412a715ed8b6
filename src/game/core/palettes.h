#pragma once
// The colours of the fight's cues in each palette the settings offer: the player's aim line,
// the bandits' and the boss's lines, and the bandit marker. The standard palette is the game's
// own look; the others are made so that, seen with protanopia, deuteranopia or tritanopia, the
// bandit's line still stands out from the road and the player's line from the bandit's. Colour
// is never the only cue: the bandit's line is dashed and the player's solid whatever the
// palette.

#include <array>
#include <string_view>

#include "platform/math.h"

namespace lf {

inline constexpr int kPaletteCount = 4;
// As the settings list them (phrases of the catalogue), in the order "Palette" stores.
inline constexpr std::array<std::string_view, kPaletteCount> kPaletteNames{
    "Standard", "Protanopia", "Deuteranopia", "Tritanopia"};

struct CuePalette {
    Color playerLine;    // at the muzzle; it fades a little towards its end
    Color banditLine;    // the bandits' and the boss's, at the muzzle
    Color banditMarker;  // over a bandit car
};

// The palette stored under index, the standard one for an index out of range.
const CuePalette& PaletteOf(int index);

}  // namespace lf

#include "game/core/palettes.h"

namespace lf {

namespace {

// The player's line, the bandits' line and their marker. The palettes for colour blindness put
// the two lines on the colour axis the deficiency keeps (blue against yellow for protanopia and
// deuteranopia, red against cyan for tritanopia) and make the bandits' line much lighter than
// the asphalt, since lightness survives every kind of colour blindness.
constexpr std::array<CuePalette, kPaletteCount> kPalettes{{
    // Standard: an amber line for the player, a hot pink one for the bandits, and their markers
    // red. (The thin player's line shows blended with the asphalt: a redder orange came within
    // 20 of the pink there.)
    {{1.0f, 0.6f, 0.1f, 1}, {1.0f, 0.05f, 0.45f, 1}, {0.95f, 0.16f, 0.2f, 1}},
    // Protanopia: sky blue against bright yellow.
    {{0.2f, 0.7f, 1.0f, 1}, {1.0f, 0.9f, 0.1f, 1}, {1.0f, 0.9f, 0.1f, 1}},
    // Deuteranopia: sky blue against amber.
    {{0.2f, 0.7f, 1.0f, 1}, {1.0f, 0.8f, 0.0f, 1}, {1.0f, 0.8f, 0.0f, 1}},
    // Tritanopia: cyan against coral red.
    {{0.0f, 0.85f, 0.95f, 1}, {1.0f, 0.3f, 0.3f, 1}, {1.0f, 0.3f, 0.3f, 1}},
}};

}  // namespace

const CuePalette& PaletteOf(int index) {
    return index >= 0 && index < kPaletteCount ? kPalettes[static_cast<std::size_t>(index)]
                                               : kPalettes[0];
}

}  // namespace lf

#include "game/core/palettes.h"

namespace lf {

namespace {

constexpr std::array<CuePalette, kPaletteCount> kPalettes{{
    // Standard: a warm orange line for the player, a hot pink one for the bandits.
    {{1.0f, 0.4f, 0.2f, 0.9f}, {1.0f, 0.05f, 0.45f, 1.0f}, {1.0f, 0.2f, 0.3f, 1.0f}},
    // Protanopia.
    {{1.0f, 0.4f, 0.2f, 0.9f}, {1.0f, 0.05f, 0.45f, 1.0f}, {1.0f, 0.2f, 0.3f, 1.0f}},
    // Deuteranopia.
    {{1.0f, 0.4f, 0.2f, 0.9f}, {1.0f, 0.05f, 0.45f, 1.0f}, {1.0f, 0.2f, 0.3f, 1.0f}},
    // Tritanopia.
    {{1.0f, 0.4f, 0.2f, 0.9f}, {1.0f, 0.05f, 0.45f, 1.0f}, {1.0f, 0.2f, 0.3f, 1.0f}},
}};

}  // namespace

const CuePalette& PaletteOf(int index) {
    return index >= 0 && index < kPaletteCount ? kPalettes[static_cast<std::size_t>(index)]
                                               : kPalettes[0];
}

}  // namespace lf

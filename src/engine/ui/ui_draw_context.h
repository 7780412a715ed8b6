#pragma once
// What a graphic needs to draw itself: where its rectangle landed in pixels and how many
// pixels one of its local units covers.

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "platform/ui.h"

namespace lf {

class FontMetrics;

struct UiDrawContext {
    Rect pixel;                          // the graphic's rectangle, drawable pixels
    Vector2 pixelsPerUnit{1, 1};         // along x and y, every scale included
    const FontMetrics* fonts = nullptr;  // null: rough widths
    float textScale = 1;                 // the player's text size

    // A length given in canvas units (radius, outline, edge) in pixels; the smaller axis keeps
    // rounded corners round on rectangles squashed by a pulse.
    float Length(float units) const {
        return units * std::min(std::fabs(pixelsPerUnit.x), std::fabs(pixelsPerUnit.y));
    }
};

// Straight-alpha 8-bit colour for the renderer, channels rounded and clamped.
inline Color32 ToColor32(Color c) {
    auto channel = [](float v) {
        float s = std::round(Mathf::Clamp01(v) * 255.0f);
        return static_cast<std::uint8_t>(s);
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace lf

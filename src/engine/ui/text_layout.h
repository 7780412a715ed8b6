#pragma once
// The interface's rule for text that must fit a box, in every language:
//   1. at the size it asks for, on one line per paragraph, or wrapped at spaces when it wraps;
//   2. else the largest size down to its floor (minSize) at which it fits, wrapping again;
//   3. else, at the floor, words too long for a line break between letters, and the layout
//      reports that it does not fit (the fit test fails on that).
// A text fits when its widest line, with room for its outline on either side, is no wider than
// the box and its lines are no taller: a text of size s on n lines is s * (1 + 1.15 (n - 1))
// tall, from the first line's ascent to the last one's descent.

#include <string_view>
#include <vector>

#include "engine/ui/ui_draw_list.h"
#include "platform/ui.h"

namespace lf {

class FontMetrics;

inline constexpr float kLineSpacing = 1.15f;  // one line to the next, in sizes

inline float TextBlockHeight(int lines, float size) {
    return lines <= 0 ? 0.0f : size * (1.0f + kLineSpacing * static_cast<float>(lines - 1));
}

struct TextRule {
    float size = 48;     // the size it asks for
    float minSize = 29;  // how far it may shrink
    bool wrap = false;   // may break lines at spaces
    bool bold = false;
    float outline = 0;  // its outline's width, room it needs on either side
};

// Lays out `text` in a box of the same units as the rule's sizes; the lines go to `lines`
// (their capacity kept from call to call).
TextFit LayOutText(const FontMetrics& fonts, std::string_view text, float boxWidth, float boxHeight,
                   const TextRule& rule, std::vector<TextLine>& lines);

// Draws laid-out lines in their box (pixels), the block placed by alignX and alignY (0 left or
// top, 0.5 centre, 1 right or bottom) with room kept for the outline.
void AddTextLines(UiDrawList& list, Rect box, std::string_view text,
                  std::span<const TextLine> lines, const TextFit& fit, float alignX, float alignY,
                  Color32 color, const UiDrawList::TextStyle& style);

}  // namespace lf

#pragma once
// The menus' widgets, in one look: raised buttons with a label, dark cards on a dimmed screen,
// on/off switches, readout and drag sliders, a coin badge. The garage, its shop windows and the
// settings screen are made of them.

#include <string_view>

#include "platform/math.h"

namespace lf {
class Button;
class Engine;
class GameObject;
class Slider;
class Text;
class Toggle;
class Transform;
}  // namespace lf

namespace lf::content {

namespace menu {
inline constexpr Color kGreen{0.18f, 0.74f, 0.38f, 1};
inline constexpr Color kYellow{1.0f, 0.76f, 0.18f, 1};
inline constexpr Color kBlue{0.20f, 0.52f, 0.96f, 1};
inline constexpr Color kRed{0.91f, 0.26f, 0.24f, 1};
inline constexpr Color kGrey{0.36f, 0.40f, 0.50f, 1};
inline constexpr Color kCard{0.12f, 0.14f, 0.20f, 0.97f};
inline constexpr Color kTrack{0.24f, 0.27f, 0.35f, 1};
inline constexpr Color kMuted{0.66f, 0.72f, 0.84f, 1};
inline constexpr float kCorner = 36;
inline constexpr float kEdge = 14;  // the raised bottom edge of buttons
}  // namespace menu

// A raised button with a bold label, pinned like Pinned(). Its label is the child "Text".
Button& MenuButton(Engine& e, Transform& parent, std::string_view name, std::string_view label,
                   Color color, Vector2 anchor, Vector2 pos, Vector2 size, float fontSize = 56);
// The label of a MenuButton.
Text& ButtonLabel(Button& button);

// A full-screen window: a dimmer reaching under the notch that takes every press, with a card
// of `cardSize` in the middle (returned through *card). Hidden until shown.
GameObject& MenuWindow(Engine& e, Transform& canvas, std::string_view name, Vector2 cardSize,
                       Transform** card);
// A title at the top of a card.
Text& CardTitle(Engine& e, Transform& card, std::string_view text, float fromTop = 70);

// An on/off switch (180 x 96), pinned like Pinned().
Toggle& MenuSwitch(Engine& e, Transform& parent, std::string_view name, Vector2 anchor,
                   Vector2 pos);
// A horizontal slider whose track and fill are `height` tall; with a knob it takes drags,
// without one it is a readout.
Slider& MenuSlider(Engine& e, Transform& parent, std::string_view name, Vector2 anchor, Vector2 pos,
                   Vector2 size, Color fill, bool knob);

// A gold coin with a "$", `size` across.
GameObject& CoinBadge(Engine& e, Transform& parent, Vector2 anchor, Vector2 pos, float size);

}  // namespace lf::content

#pragma once
// Small builders the game's screens share: anchored rectangles, outlined labels, filled panels.

#include <cstddef>
#include <string_view>

#include "platform/math.h"

namespace lf {
class Engine;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace lf

namespace lf::content {

// The bytes a label has room for from the start (a level's title in Russian, a price).
inline constexpr std::size_t kLabelRoom = 48;
// The dark outline of the interface's lettering.
inline constexpr Color kInk{0.04f, 0.05f, 0.08f, 0.9f};

// A child rectangle of `size` canvas units, pinned at `anchor` of its parent and offset by `pos`.
GameObject& Pinned(Engine& e, Transform& parent, std::string_view name, Vector2 anchor, Vector2 pos,
                   Vector2 size);
// A child rectangle that fills its parent.
GameObject& Stretched(Engine& e, Transform& parent, std::string_view name);
// Bold text with the interface's outline, readable over the road: `text` is a phrase of the
// catalogue, shown in the player's language (numbers and names it lacks show as they are).
Text& Label(GameObject& go, std::string_view text, float size, Color color = Color::white());
// A flat or rounded panel.
Image& Fill(GameObject& go, Color color, float radius = 0);
// A root canvas object.
Transform& NewCanvas(Engine& e, std::string_view name);
// A white play mark at the left of a button (`left` units in, `size` units), a video's sign;
// the button's label ("Text") keeps to the room right of it, so no language's words run under.
GameObject& VideoMark(Engine& e, Transform& button, float left, Vector2 size, float bottomEdge);

}  // namespace lf::content

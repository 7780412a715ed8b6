#pragma once
// The pulse that draws the eye to a screen's main button: it grows and shrinks, and a glint
// crosses it every few seconds.

namespace lf {
class Engine;
class Transform;
}  // namespace lf

namespace lf::content {

// Adds the pulse and its glint to a button; `reach` is how far from the button's centre the
// glint starts and ends along the diagonal, in canvas units (less than half the button's height
// keeps it on the button).
void AddPulse(Engine& e, Transform& button, float reach);

}  // namespace lf::content

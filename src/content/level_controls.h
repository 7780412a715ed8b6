#pragma once
// The level's on-screen controls, in two sets of which one shows (ControlsLayout): the steering
// buttons in the bottom corners with the aim stick between them, or the two drag halves of the
// screen, steering on the left and aiming on the right. Each set carries its own first-run
// help: the steering prompt shown from the level's first frame until the car first steers, and
// the drag help of the aim control that two taps (or the first bandit) reveal.

#include "platform/object.h"

namespace lf {
class ControlsLayout;
class Engine;
class InputSystem;
}  // namespace lf

namespace lf::content {

// Builds both sets under `root` (the level's canvas), the layout that picks one, and the
// first-run help around them. Returns the layout.
ControlsLayout& BuildLevelControls(Engine& engine, Transform& root, InputSystem& input);

}  // namespace lf::content

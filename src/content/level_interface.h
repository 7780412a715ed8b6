#pragma once
// The level's interface: the steering arrows in the bottom corners, the aim stick between them,
// the level title and the two progress bars at the top, the kilometre display, and empty
// anchored places for the coins, the health bar, the pause button, hints and panels.

#include "platform/object.h"

namespace lf {
class Engine;
class InputSystem;
class Slider;
class Text;
}  // namespace lf

namespace lf::content {

struct LevelInterface {
    Ref<Slider> valueToBoss;
    Ref<Slider> valueToWin;
    Ref<Text> levelText;
    Ref<GameObject> kilometers;
    Ref<Text> distanceText;
    Ref<GameObject> canvas;
};

LevelInterface BuildLevelInterface(Engine& engine, InputSystem& input);

}  // namespace lf::content

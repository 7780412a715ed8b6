#pragma once
// The level's interface: the controls at the bottom (level_controls.h), the level title, the
// health bar and the two progress bars at the top, the run's coins, the pause button, the
// kilometre display, the hint, what shows of the fight (level_feedback.h) and the panels over
// the run.

#include "content/level_panels.h"
#include "platform/object.h"

namespace lf {
class Engine;
class InputSystem;
class PauseMenu;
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
    Ref<Slider> health;
    Ref<Text> coins;
    Ref<Text> hint;
    LevelPanels panels;
};

// The canvas carries the scene's PauseMenu, which the pause button and the panels call.
LevelInterface BuildLevelInterface(Engine& engine, InputSystem& input);

}  // namespace lf::content

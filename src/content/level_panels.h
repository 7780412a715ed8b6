#pragma once
// The level's panels over the run: pause (resume, retry, exit, and room for a settings button),
// win and loss with the run's figures and the coin balance (on a loss what wrecked the car, on a
// win the offer to double the run's coins), each with its sting while the music ducks under it,
// the FREE RIDE record and the loading screen. Their buttons call the scene's PauseMenu; the
// offer calls its ScoreManager.

#include <string_view>

#include "game/run/score_manager.h"
#include "platform/math.h"
#include "platform/object.h"

namespace lf {
class Button;
class Engine;
class PauseMenu;
class Text;
class Transform;
}  // namespace lf

namespace lf::content {

struct LevelPanels {
    Ref<GameObject> pause;
    Ref<Transform> pauseButtons;  // the pause panel's button column (a settings button joins it)
    Ref<GameObject> win;
    Ref<Text> winCoins;
    ScoreManager::RunFigures winFigures;
    Ref<GameObject> doubleCoins;
    Ref<GameObject> lose;
    Ref<Text> loseCoins;
    ScoreManager::RunFigures loseFigures;
    Ref<Text> loseCause;  // what wrecked the car
    Ref<GameObject> best;
    Ref<Text> bestRecord;
    Ref<GameObject> loading;
};

// Builds the panels, hidden, under `holder` (a rectangle filling the canvas).
LevelPanels BuildLevelPanels(Engine& engine, Transform& holder, PauseMenu& menu);

// A raised, rounded button with a bold label.
Button& AddTextButton(Engine& engine, Transform& parent, std::string_view name,
                      std::string_view label, Color face, Vector2 anchor, Vector2 position,
                      Vector2 size);

}  // namespace lf::content

/*
 * Builds a small running level in which tests can end a run and look at the outcome. The
 * constructor registers the tuning asset, the test then adjusts rows and prefs, and Build creates
 * the objects, lets ExtraScene add more and runs one frame. The component pointers are filled in
 * by Build and are null before it. Tests then act on the managers directly and read results from
 * the panels, the prefs and the analytics events.
 */
#pragma once
// A level scene reduced to what the run's end needs: the level manager with its bars, the score
// manager with its texts and panels, the pause menu, and a bare player car tagged "Player".

#include <string>

#include "game/menus/pause_menu.h"
#include "game/run/score_manager.h"
#include "game/support/game_test.h"
#include "game/world/level_manager.h"
#include "platform/analytics.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf::test {

class RunFixture : public GameTest {
  protected:
    // Rows are adjusted through Row(i) before Build.
    explicit RunFixture(int rows = 3) : params(&UseParams(MakeParams(rows))) {}

    // The index is not checked and must be below the row count given to the constructor, 3 by
    // default.
    BanditParams::LevelData& Row(int i = 0) { return params->levels[static_cast<std::size_t>(i)]; }

    void Build() {
        Scene([this](Engine& e) {
            level = &e.CreateObject("Level Manager").AddComponent<LevelManager>();
            level->valueToBoss = &Bar(e, "Kills");
            level->valueToWin = &Bar(e, "Boss");
            GameObject& ui = e.CreateObject("Canvas");
            ui.AddComponent<Canvas>();
            menu = &ui.AddComponent<PauseMenu>();
            menu->pauseMenu = &Panel(e, "Pause Panel");
            menu->loading = &Panel(e, "Loading");
            score = &e.CreateObject("Score Manager").AddComponent<ScoreManager>();
            score->playerHealthSlider = &Bar(e, "Health");
            score->currentScoreText = &TextAt(e, "Coins");
            score->totalScoreWin = &TextAt(e, "Win Coins");
            score->totalScoreLose = &TextAt(e, "Lose Coins");
            score->winPanel = &Panel(e, "Win");
            score->losePanel = &Panel(e, "Lose");
            score->bestPanel = &Panel(e, "Best");
            score->bestRecord = &TextAt(e, "Best Record");
            score->avoid = &TextAt(e, "Hint");
            // Hidden from the start, so a test can tell that a hint switched it on.
            score->avoid->gameObject().SetActive(false);
            player = &e.CreateObject("Car");
            player->setTag("Player");
            // Called last, so an override can use everything created above.
            ExtraScene(e);
        });
        // Lets the first frame's start work finish before a test acts on the scene.
        Frames(1);
    }
    virtual void ExtraScene(Engine&) {}

    // An empty or destroyed handle counts as not shown. Only the object's own switch is looked at,
    // not its parents'.
    bool Shown(const Ref<GameObject>& o) const { return o && o->activeSelf(); }
    float scale() { return engine().time().timeScale(); }
    // Compares the whole name, so a longer event with the same beginning is not counted.
    int Sent(std::string_view name) const {
        int n = 0;
        for (const std::string& e : analytics.events) n += e == name;
        return n;
    }

    // Points into the asset registered with the resources, which share its ownership.
    BanditParams* params;
    LevelManager* level = nullptr;
    ScoreManager* score = nullptr;
    PauseMenu* menu = nullptr;
    GameObject* player = nullptr;

  private:
    Slider& Bar(Engine& e, std::string_view name) {
        GameObject& go = e.CreateObject(name);
        auto& slider = go.AddComponent<Slider>();
        GameObject& handle = e.CreateObject("Handle", &go.transform());
        slider.handleRect = &handle.AddComponent<RectTransform>();
        return slider;
    }
    Text& TextAt(Engine& e, std::string_view name) {
        return e.CreateObject(name).AddComponent<Text>();
    }
    // Panels start inactive, so one that is shown later was opened by the code under test.
    GameObject& Panel(Engine& e, std::string_view name) {
        GameObject& go = e.CreateObject(name);
        go.SetActive(false);
        return go;
    }
};

}  // namespace lf::test

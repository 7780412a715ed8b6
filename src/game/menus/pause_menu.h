#pragma once
// The level's pause panel and the two ways out of a run: retry (the level scene again) and exit
// (the garage). Both give an interstitial the chance to show first and leave at time scale 2.

#include <string>

#include "platform/object.h"
#include "platform/routine.h"

namespace lf {

class PauseMenu : public Component {
  public:
    Ref<GameObject> pauseMenu;  // the pause panel
    Ref<GameObject> loading;    // shown while the next scene loads
    std::string garageName = "Garage";
    // The run has ended (car wrecked or level won): pausing is no longer possible. Never
    // cleared; a reloaded scene starts with a fresh menu.
    bool isFinished = false;

    void Pause();
    void Resume();
    void Retry();
    void Exit();

    // A run pauses when the app goes to the background (the window lost the focus, a phone
    // switched apps), so the player comes back to the pause panel, not to a wreck.
    void OnAppBackground(bool inBackground) override;

    static constexpr float kPlayTimeScale = 2;
    static constexpr float kAdWait = 1;  // real seconds after an interstitial has started

  private:
    Routine RetryIE();
    Routine ExitIE();
    // What both ways out do before the scene changes.
    void PrepareLeave();
};

}  // namespace lf

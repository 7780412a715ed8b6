#pragma once
// The run's visible state and its end: the coins collected in this run, the distance (shown in
// FREE RIDE), warning hints and the health bar the crash handler drives. A reported win or loss
// either starts the next wave (the second boss of a double-boss level, every boss of FREE RIDE)
// or plays the end of the run: the next level is stored on a win, the game slows down and
// freezes, FREE RIDE records its distance, and the win or loss panel shows the coin balance.

#include <string_view>

#include "game/run/front_crash.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace lf {

class Slider;
class Text;

class ScoreManager : public Component {
  public:
    Ref<Slider> playerHealthSlider;
    Ref<Text> distanceText;
    Ref<Text> currentScoreText;
    Ref<Text> totalScoreWin;
    Ref<Text> totalScoreLose;
    Ref<GameObject> winPanel;
    Ref<GameObject> losePanel;
    int awardedTime = 10;
    Ref<Transform> player;  // found by its tag one frame after the start
    Ref<GameObject> bestPanel;
    Ref<Text> bestRecord;
    float current = 0;  // kilometres driven in this run
    int currentCoins = 0;
    Ref<Text> avoid;  // the hint; its object carries the pop-in animation
    Ref<Text> deathCause;  // the loss panel's line that says what wrecked the car
    bool fin = false;
    bool secondBoss = false;

    ScoreManager();

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddCurrentCoins(int amount);
    // Shows a hint for kHintSeconds of game time.
    void Avoid(std::string_view text);
    void AvoidOff();
    // The end of a fight (win) or of the car (loss).
    void Finish(bool win);
    // What wrecked the car, in words, for the loss panel.
    void ShowDeathCause(FrontCrash::DeathFrom cause);

    static constexpr float kHintSeconds = 5;
    static constexpr float kFullSpeedSeconds = 2;   // real time, at play speed
    static constexpr float kSlowMotionSeconds = 1;  // real time, at time scale 1

  private:
    Routine FindPlayer();
    Routine Finished(bool win);
    void ManageRecords();
    void ShowPanel(bool win);
};

// a + b, held at the int range instead of wrapping.
int SaturatingAdd(int a, int b);

}  // namespace lf

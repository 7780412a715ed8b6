#pragma once
// The run's visible state and its end: the coins collected in this run, the distance (shown in
// FREE RIDE), warning hints and the health bar the crash handler drives. A reported win or loss
// either starts the next wave (the second boss of a double-boss level, every boss of FREE RIDE)
// or plays the end of the run: the next level is stored on a win, the game slows down and
// freezes, FREE RIDE records its distance, and the win or loss panel shows the run's figures
// (coins earned, bandits destroyed, distance, time, and on a loss its cause) with the coins
// flying into the balance. The win panel offers to double the run's coins for a rewarded
// video, once per run, and this manager pays it.

#include <string>
#include <string_view>

#include "game/run/front_crash.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace lf {

class CoinFlight;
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
    Ref<Text> avoid;       // the hint; its object carries the pop-in animation
    Ref<Text> deathCause;  // the loss panel's line that says what wrecked the car
    bool fin = false;
    bool secondBoss = false;

    // The run's figures on one end panel (set in the scene; each may be missing).
    struct RunFigures {
        Ref<Text> coins;  // "+{0}"
        Ref<Text> bandits;
        Ref<Text> distance;      // "{0} KM"
        Ref<Text> time;          // minutes and seconds
        Ref<CoinFlight> flight;  // the coins into the balance
    };
    RunFigures winFigures;
    RunFigures loseFigures;
    Ref<GameObject> doubleCoinsButton;  // "x2 COINS" on the win panel

    // ---- this run, for the panels ----
    int bandits = 0;        // bandits destroyed
    float runKm = 0;        // distance driven, whole units as kilometres (FREE RIDE or not)
    float playSeconds = 0;  // real time of play, pauses left out, until the run ended
    bool lost = false;      // the car was wrecked; lossCause says how
    FrontCrash::DeathFrom lossCause = FrontCrash::DeathFrom::TrafficCar;

    ScoreManager();

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddCurrentCoins(int amount);
    // Shows a warning, a phrase of the catalogue ("AVOID RAY"), for kHintSeconds of game time.
    void Avoid(std::string_view phrase);
    void AvoidOff();
    // The end of a fight (win) or of the car (loss).
    void Finish(bool win);
    // The level progress counts each bandit destroyed.
    void AddBanditKill() { ++bandits; }
    // What wrecked the car, in words, for the loss panel (the first death of the run is told).
    void ShowDeathCause(FrontCrash::DeathFrom cause);

    // ---- doubling the run's coins ("x2 COINS") ----
    // The offer's button: asks for a rewarded video, if the offer stands and one is ready.
    void DoubleCoins();
    // Whether the win panel offers it now: a won run with coins, not yet doubled, a video ready.
    bool DoubleCoinsOffered();
    // The ad manager's payout of a video watched to its end: pays the run's coins again if the
    // video was asked for to double them and they have not been yet. False when it paid nothing.
    bool PayDoubleCoins();
    bool coinsDoubled() const { return doubled_; }

    // The figure of "{0} KM" and minutes:seconds as the panels show them.
    static std::string DistanceLabel(float km);
    static std::string TimeLabel(float seconds);
    // The reward kind passed with the video that doubles a run's coins.
    static constexpr int kDoubleCoinsReward = 2;

    static constexpr float kHintSeconds = 5;
    static constexpr float kFullSpeedSeconds = 2;   // real time, at play speed
    static constexpr float kSlowMotionSeconds = 1;  // real time, at time scale 1

  private:
    Routine FindPlayer();
    Routine Finished(bool win);
    void ManageRecords();
    void ShowPanel(bool win);
    void ShowFigures(const RunFigures& figures);

    bool panelShown_ = false;   // the end panel is up
    bool won_ = false;          // the run ended in a win (its panel is the win panel)
    bool doubleAsked_ = false;  // a video to double the coins was started
    bool doubled_ = false;
};

// a + b, held at the int range instead of wrapping.
int SaturatingAdd(int a, int b);

}  // namespace lf

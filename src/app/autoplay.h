#pragma once
// The built-in bot (--autoplay). It plays the whole game through the same inputs a player uses.
// It answers the privacy question of the first start (consent or not, as told). In a level it
// steers the car away from the vehicle ahead, changing to the lane with the most free road (and
// through coins and, when hurt, health pick-ups where the road is free), leaves a lane that a
// bandit's or the boss's aim line lies on, steers around bombs, and moves the aim stick so that
// the aim line lies on the most valuable target ahead: what blocks its way, then the boss, then
// a bandit, then traffic; when the run is over it goes back to the garage. Back in the garage it
// watches a rewarded video when one is offered, buys the next car as soon as it can afford it
// and upgrades meanwhile, then plays the next level. It closes every interstitial once it can be
// closed and watches rewarded videos to their end.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"
#include "platform/math.h"
#include "platform/object.h"

namespace lf {
class AdOverlay;
class Boss;
class Bomb;
class FireLine;
class FireTarget;
class FrontCrash;
class InputSystem;
class MainMenu;
class Money;
class Rigidbody;
class Runtime;
class ScoreManager;
class TrafficHealth;
}  // namespace lf

namespace lf::app {

class Autoplay final : public Subsystem {
  public:
    // consent: its answer to the privacy question of the first start.
    Autoplay(Runtime& runtime, bool consent) : runtime_(runtime), consent_(consent) {
        // Room for the busiest road: what the bot looks at never takes memory in play. Every
        // coin of the wreck pools is on the list, shown or not.
        pickups_.reserve(256);
        vehicles_.reserve(128);
        bombs_.reserve(16);
    }
    static Autoplay& Install(Runtime& runtime, bool consent = true);

    // Before the frame's updates: read the screen or the road and act on it. The bot is added
    // before the interface, so the taps it makes reach the widgets in the same frame.
    void BeginFrame(float unscaledDelta) override;
    void SceneLoaded() override;

    // Off, the bot lets go of whatever it holds and does nothing until it is on again, so
    // that a test can hand it one part of the game (a run) and press the rest itself.
    void SetActive(bool active);

  private:
    struct Pickup {
        Ref<GameObject> object;
        Ref<Money> coin;  // empty for a health pick-up
    };

    void DriveLevel();
    void Aim(Transform& car);
    // What the bot looks at in a scene is found once, not by a search over every object each
    // frame: each frame it looks only at the objects made since the last (objects are listed in
    // the order they were made), and keeps what it needs of them.
    void LookAtNewObjects();
    // What a reference holds while its object is shown, else null (as a search by type finds
    // only shown objects).
    template <class T>
    static T* Shown(const Ref<T>& ref) {
        T* c = ref.get();
        if (!c || !c->gameObject().activeInHierarchy() || c->gameObject().destroyPending())
            return nullptr;
        return c;
    }
    void BlockByBombs(Vector3 p, const std::vector<Vector3>& lanes, int n, float* clear);
    void LaneDanger(Vector3 p, const std::vector<Vector3>& lanes, int n, float* danger);
    void LanePickups(Transform& car, const std::vector<Vector3>& lanes, int n, const float* clear,
                     float* bonus);
    void Steer(float value);

    // ---- the screens (autoplay_menus.cpp) ----
    // Puts a finger down on the centre of the named control (or "Object/Child/Path") once the
    // screen has been up for a moment, the last tap is a little while ago and the control takes
    // presses; it comes up on the next frame. False when there was nothing to tap.
    bool TapWhenShown(std::string_view path);
    // The second half of a tap; true when the finger came up this frame.
    bool LiftFinger();
    GameObject* ShownObject(std::string_view path) const;
    void PlayGarage();
    // Spends coins in the garage; true when it tapped something.
    bool Shop();
    // Back to the garage from the end-of-run panel.
    void LeaveEndPanel();
    // Goes on with a run the window paused (its focus was lost).
    void ResumeFromPause();

    Runtime& runtime_;
    bool consent_ = true;
    bool active_ = true;
    int targetLane_ = -1;
    int sceneFrames_ = 0;
    bool fingerDown_ = false;
    Vector2 fingerAt_;
    int tapCooldown_ = 0;       // frames before the next tap
    bool rewardTried_ = false;  // a rewarded video was asked for on this visit of the garage
    std::uint64_t backgroundVisits_ = 0;  // of the app, as last seen
    bool pausedAway_ = false;  // the run was paused for the app's going to the background
    int endFrames_ = 0;        // frames the end-of-run panel has been up
    int runsPlayed_ = 0;       // level scenes entered
    bool holding_ = false;
    float held_ = 0;
    // ---- what it has found in this scene ----
    std::uint64_t lookedAt_ = 0;  // the last object made that it has looked at
    std::vector<Pickup> pickups_;
    std::vector<Ref<TrafficHealth>> vehicles_;  // traffic and bandits, on the road or pooled
    std::vector<Ref<Bomb>> bombs_;
    Ref<Boss> boss_;
    Ref<FireTarget> aim_;
    Ref<FireLine> aimLine_;
    Ref<InputSystem> input_;
    Ref<FrontCrash> crash_;
    Ref<ScoreManager> score_;
    Ref<MainMenu> menu_;
    Ref<Rigidbody> carBody_;
    AdOverlay* ads_ = nullptr;
};

}  // namespace lf::app

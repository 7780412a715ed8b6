#pragma once
// The built-in bot (--autoplay). It plays through the same inputs a player uses: it steers the
// car away from the vehicle ahead, changing to the lane with the most free road (and through
// coins and, when hurt, health pick-ups where the road is free), and moves the aim stick so
// that the aim line lies on the most valuable target ahead, a bandit before traffic.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/subsystem.h"
#include "platform/math.h"
#include "platform/object.h"

namespace lf {
class LevelManager;
class Runtime;
}

namespace lf::app {

class Autoplay final : public Subsystem {
public:
    // consent: its answer to the privacy question of the first start.
    Autoplay(Runtime& runtime, bool consent) : runtime_(runtime), consent_(consent) {}
    static Autoplay& Install(Runtime& runtime, bool consent = true);

    // Before the frame's updates: read the screen or the road and act on it. The bot is added
    // before the interface, so the taps it makes reach the widgets in the same frame.
    void BeginFrame(float unscaledDelta) override;
    void SceneLoaded() override;

private:
    struct Pickup {
        Ref<GameObject> object;
        bool coin;  // else a health pick-up
    };

    void DriveLevel();
    void Aim(LevelManager& manager, Transform& car);
    void FindPickups();
    void LanePickups(Transform& car, const std::vector<Vector3>& lanes, int n, const float* clear,
                     float* bonus);
    void Steer(float value);
    // Taps the centre of the named on-screen control once it has been shown for a moment: the
    // finger goes down on one frame and comes up on the next.
    void TapWhenShown(std::string_view objectName);

    Runtime& runtime_;
    bool consent_ = true;
    int targetLane_ = -1;
    int sceneFrames_ = 0;
    bool fingerDown_ = false;
    bool holding_ = false;
    float held_ = 0;
    std::vector<Pickup> pickups_;
};

}  // namespace lf::app

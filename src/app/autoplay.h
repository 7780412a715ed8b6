#pragma once
// The built-in bot (--autoplay). It plays through the same inputs a player uses: it steers the
// car away from the vehicle ahead, changing to the lane with the most free road.

#include <cstdint>

#include "engine/core/subsystem.h"

namespace lf {
class Runtime;
}

namespace lf::app {

class Autoplay final : public Subsystem {
public:
    explicit Autoplay(Runtime& runtime) : runtime_(runtime) {}
    static Autoplay& Install(Runtime& runtime);

    // Before the frame's updates: read the road and set this frame's steering.
    void BeginFrame(float unscaledDelta) override;
    void SceneLoaded() override { targetLane_ = -1; }

private:
    void DriveLevel();
    void Steer(float value);

    Runtime& runtime_;
    int targetLane_ = -1;
    bool holding_ = false;
    float held_ = 0;
};

}  // namespace lf::app

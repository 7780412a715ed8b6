#pragma once
// Frame time. Game time is real time scaled by the time scale, with each frame's real delta
// capped at 1/3 s first; fixed steps of 0.02 s of game time run from an accumulator.

#include <cstdint>

namespace lf {

class Time {
  public:
    // Game seconds of this frame; inside FixedUpdate and physics callbacks, the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Game seconds since start.
    float time() const { return static_cast<float>(gameSeconds_); }
    // Real seconds since start (fixed 1/60 s per frame in headless runs).
    float realtimeSinceStartup() const { return static_cast<float>(realSeconds_); }
    double gameSeconds() const { return gameSeconds_; }
    double realSeconds() const { return realSeconds_; }
    float timeScale() const { return timeScale_; }
    // Negative values are taken as 0.
    void setTimeScale(float s) { timeScale_ = s > 0.0f ? s : 0.0f; }
    // Frames begun since start; the first frame is 1.
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    static constexpr float kMaxRealDelta = 1.0f / 3.0f;
    static constexpr float kFixedStep = 0.02f;

  protected:  // moved on by the engine's clock, which derives from this
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = kFixedStep;
    float timeScale_ = 1;
    double gameSeconds_ = 0;
    double realSeconds_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace lf

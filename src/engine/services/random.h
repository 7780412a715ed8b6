#pragma once
// Random sources: the seeded generator every run uses, and a scripted one for tests.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/random.h"

namespace lf {

// xoshiro256** seeded through splitmix64. Floats are built from the integer bits with exact
// arithmetic only, so a seed gives the same sequence on every machine and compiler.
class XoshiroRandom : public Random {
  public:
    explicit XoshiroRandom(std::uint64_t seed = 0) { Seed(seed); }

    int Range(int lo, int hi) override;
    float Range(float lo, float hi) override;
    float Value() override;
    void Seed(std::uint64_t seed) override;

    std::uint64_t NextBits();
    // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    std::uint64_t Below(std::uint64_t bound);

    // Floats come from kFloatSteps + 1 evenly spaced steps: step 0 is lo, the last one hi.
    static constexpr std::uint64_t kFloatSteps = 1ULL << 24;
    static float FloatAtStep(std::uint64_t step, float lo, float hi);

  private:
    std::uint64_t state_[4] = {};
};

// A random source whose draws a test decides. Range(int) hands out the pushed ints and
// Range(float) and Value() the pushed floats, in order; each scripted value must lie in the
// range asked for, otherwise the failure handler is told (by default it throws
// std::logic_error, which GoogleTest reports with the message). When a queue runs dry the
// draw comes from a XoshiroRandom with the seed given at construction, so a test only has
// to script the draws it cares about.
class ScriptedRandom : public Random {
  public:
    using FailureHandler = std::function<void(const std::string& message)>;

    explicit ScriptedRandom(std::uint64_t fallbackSeed = 0) : fallback_(fallbackSeed) {}

    void PushInt(int value) { ints_.push_back(value); }
    void PushInts(std::initializer_list<int> values) { ints_.insert(ints_.end(), values); }
    void PushFloat(float value) { floats_.push_back(value); }
    void PushFloats(std::initializer_list<float> values) { floats_.insert(floats_.end(), values); }
    std::size_t pendingInts() const { return ints_.size(); }
    std::size_t pendingFloats() const { return floats_.size(); }
    // Replaces the default (throwing) reaction to an out-of-range scripted value. When the
    // handler returns, the draw returns the scripted value clamped into the range.
    void SetFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

    int Range(int lo, int hi) override;
    float Range(float lo, float hi) override;
    float Value() override;
    // Reseeds the fallback generator; scripted values stay queued.
    void Seed(std::uint64_t seed) override { fallback_.Seed(seed); }

  private:
    void Fail(const std::string& message);

    std::deque<int> ints_;
    std::deque<float> floats_;
    XoshiroRandom fallback_;
    FailureHandler onFailure_;
};

}  // namespace lf

#pragma once
// The random source. Integer ranges include the lower bound and exclude the upper one;
// float ranges include both ends. Seeded from the command line; tests may script it.

#include <cstdint>

namespace lf {

class Random {
  public:
    virtual ~Random() = default;
    // Uniform integer in [lo, hi). Returns lo when hi <= lo.
    virtual int Range(int lo, int hi) = 0;
    // Uniform float in [lo, hi], both ends reachable.
    virtual float Range(float lo, float hi) = 0;
    // Uniform float in [0, 1].
    virtual float Value() = 0;
    virtual void Seed(std::uint64_t seed) = 0;
};

}  // namespace lf

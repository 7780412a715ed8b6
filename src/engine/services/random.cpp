/*
 * Produces repeatable random numbers from a seed, and scripted ones for tests. Integer and float
 * draws both go through Below, which turns NextBits into an unbiased number under a bound; floats
 * then map that number to a step between their limits. ScriptedRandom takes queued values first
 * and falls back to its own generator when the queue concerned is empty.
 */
#include "engine/services/random.h"

#include <algorithm>
#include <stdexcept>

namespace lf {

namespace {

constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    // k must lie between 1 and 63, since 0 would shift by the full 64 bits, which is undefined.
    return (x << k) | (x >> (64 - k));
}

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A float has 24 significant bits, so [0, 1] is cut into 2^24 equal steps and both ends are
// among the 2^24 + 1 values; the product step * kUnitStep is exact.
constexpr float kUnitStep = 1.0f / static_cast<float>(XoshiroRandom::kFloatSteps);

std::string RangeText(double lo, double hi, bool halfOpen) {
    return "[" + std::to_string(lo) + ", " + std::to_string(hi) + (halfOpen ? ")" : "]");
}

}  // namespace

void XoshiroRandom::Seed(std::uint64_t seed) {
    // SplitMix64 advances the local seed by reference, so the four words differ. The state is thus
    // never all zero, from which the generator could not escape, even for seed 0.
    for (auto& word : state_) word = SplitMix64(seed);
}

std::uint64_t XoshiroRandom::NextBits() {
    std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

std::uint64_t XoshiroRandom::Below(std::uint64_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: the high word of bits * bound is uniform once the low
    // words that would favour some results are thrown away.
    unsigned __int128 product = static_cast<unsigned __int128>(NextBits()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        // In unsigned arithmetic this is 2^64 mod bound, the number of low words to reject. For a
        // bound of 3 it is 1, so only low == 0 is drawn again.
        std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(NextBits()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

int XoshiroRandom::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits because hi - lo can overflow an int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(Below(span)));
}

float XoshiroRandom::FloatAtStep(std::uint64_t step, float lo, float hi) {
    // Returning the bounds themselves at the ends keeps both reachable despite rounding.
    if (step == 0) return lo;
    if (step >= kFloatSteps) return hi;
    float t = static_cast<float>(step) * kUnitStep;
    float v = lo + (hi - lo) * t;
    // Rounding can put v just past a bound, and the bounds may come in descending order.
    return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

float XoshiroRandom::Value() {
    // The + 1 lets the last step be drawn, so 1.0 itself can come up.
    return FloatAtStep(Below(kFloatSteps + 1), 0.0f, 1.0f);
}

float XoshiroRandom::Range(float lo, float hi) {
    return FloatAtStep(Below(kFloatSteps + 1), lo, hi);
}

void ScriptedRandom::Fail(const std::string& message) {
    if (onFailure_) {
        onFailure_(message);
        return;
    }
    throw std::logic_error(message);
}

int ScriptedRandom::Range(int lo, int hi) {
    if (ints_.empty()) return fallback_.Range(lo, hi);
    int v = ints_.front();
    ints_.pop_front();
    // An empty range can only yield lo. The value has already left the queue, so it is spent even
    // when Fail throws.
    bool inRange = hi <= lo ? v == lo : (v >= lo && v < hi);
    if (inRange) return v;
    Fail("ScriptedRandom: scripted int " + std::to_string(v) + " is outside Range(" +
         std::to_string(lo) + ", " + std::to_string(hi) + ") " + RangeText(lo, hi, true));
    return hi <= lo ? lo : std::clamp(v, lo, hi - 1);
}

float ScriptedRandom::Range(float lo, float hi) {
    if (floats_.empty()) return fallback_.Range(lo, hi);
    float v = floats_.front();
    floats_.pop_front();
    float low = std::min(lo, hi), high = std::max(lo, hi);
    if (v >= low && v <= high) return v;
    Fail("ScriptedRandom: scripted float " + std::to_string(v) + " is outside Range(" +
         std::to_string(lo) + ", " + std::to_string(hi) + ") " + RangeText(low, high, false));
    return std::clamp(v, low, high);
}

float ScriptedRandom::Value() {
    if (floats_.empty()) return fallback_.Value();
    // Going through Range checks the scripted value against [0, 1].
    return Range(0.0f, 1.0f);
}

}  // namespace lf

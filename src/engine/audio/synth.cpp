/*
 * Turns the synthesiser's settings into per-sample numbers and finished float signals into 16-bit
 * samples. Constructors and setters do the costly exponentials and tangents once, leaving the
 * inline per-sample steps in the header with little more than multiplications and additions.
 * Stereo sources are added into two separate planes and joined into left, right pairs only in the
 * limiter, while a mono signal is scaled by its own peak instead. Both conversions end in the same
 * rounding helper.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "platform/math.h"

namespace lf::synth {

namespace {

// How many time constants the decay and release curves cover over their nominal time.
constexpr float kDecayConstants = 4.0f;
constexpr float kReleaseConstants = 3.0f;

// The music limiter: levels below the knee pass; above it they bend towards the ceiling.
constexpr float kKnee = 0.6f;
constexpr float kCeiling = 0.97f;
constexpr float kRange = kCeiling - kKnee;

// Rounds to nearest, halves away from zero, because the cast alone truncates: 0.5 scales to
// 16383.5 and becomes 16384, and -0.5 becomes -16384. The clamp comes first so the result fits in
// 16 bits.
std::int16_t ToSample(float v) {
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(static_cast<int>(scaled + std::copysign(0.5f, scaled)));
}

}  // namespace

// The last entry lets interpolation from index 4095 read its right-hand neighbour without
// wrapping.
const std::array<float, kSineTableSize + 1> kSineTable = [] {
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i) {
        t[i] = Mathf::Sin(static_cast<float>(2.0 * std::numbers::pi * i / kSineTableSize));
    }
    return t;
}();

float NoteFrequency(float midiNote) {
    return 440.0f * Mathf::Exp2((midiNote - 69.0f) / 12.0f);
}

Decay::Decay(float tau, float start)
    : value_(start), factor_(Mathf::Exp(-kSampleTime / std::max(tau, 1e-6f))) {}

// The release starts from the held level at the gate, so a note let go during its attack doesn't
// jump: attack 0.005 and gate 0.002 release from 0.4. Zero attack, decay or release each skip
// their division.
float Adsr::Level(float t, float gate) const {
    const auto held = [this](float u) {
        if (u < attack) return u / attack;
        if (decay <= 0.0f) return sustain;
        return sustain + (1.0f - sustain) * Mathf::Exp(-kDecayConstants * (u - attack) / decay);
    };
    if (t < 0.0f) return 0.0f;
    if (t < gate) return held(t);
    const float r = t - gate;
    if (r >= release) return 0.0f;
    const float x = r / release;
    // The exponential alone would still stand at about 5% when x reaches 1; the linear factor
    // brings it to zero.
    return held(gate) * Mathf::Exp(-kReleaseConstants * x) * (1.0f - x);
}

Envelope::Envelope(const Adsr& shape, float gate)
    : sustain_(shape.sustain),
      decayFactor_(shape.decay > 0 ? Mathf::Exp(-kDecayConstants / (shape.decay * kSampleRate))
                                   : 0.0f),
      releaseFactor_(
          Mathf::Exp(-kReleaseConstants / (std::max(shape.release, 1e-4f) * kSampleRate))),
      gateFrames_(std::max(Frames(gate), 0)),
      attackFrames_(std::max(Frames(shape.attack), 1)),
      releaseFrames_(std::max(Frames(shape.release), 1)) {
    // Set in the body because attackStep_ is declared before attackFrames_, so an initialiser
    // would read the frame count before it had a value.
    attackStep_ = 1.0f / static_cast<float>(attackFrames_);
    releaseStep_ = 1.0f / static_cast<float>(releaseFrames_);
}

Sweep::Sweep(float start, float end, float halfLife)
    : start_(start),
      end_(end),
      halfLife_(std::max(halfLife, 1e-6f)),
      offset_(start - end),
      factor_(Mathf::Exp2(-kSampleTime / halfLife_)) {}

float Sweep::At(float t) const {
    return end_ + (start_ - end_) * Mathf::Exp2(-t / halfLife_);
}

// Leaves the filter's state alone, so the cutoff can move in mid-signal. At 1000 Hz the
// coefficient is about 0.133.
void OnePole::SetCutoff(float cutoffHz) {
    const float fc = std::clamp(cutoffHz, 1.0f, 0.49f * kSampleRate);
    coefficient_ = 1.0f - Mathf::Exp(-2.0f * std::numbers::pi_v<float> * fc * kSampleTime);
}

void StateVariable::Set(float cutoffHz, float resonance) {
    // The upper bound keeps the tangent below its pole at half the sample rate.
    const float fc = std::clamp(cutoffHz, 10.0f, 0.45f * kSampleRate);
    g_ = Mathf::Tan(std::numbers::pi_v<float> * fc * kSampleTime);
    // Damping runs from 2 without resonance down to 0.04 at the 0.98 cap, so it never reaches
    // zero.
    k_ = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.98f);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

Pan Pan::Of(float pan, float gain) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    // Scaled so a centred source keeps its gain on each side.
    const float norm = gain * std::numbers::sqrt2_v<float>;
    return {Mathf::Cos(angle) * norm, Mathf::Sin(angle) * norm};
}

void MixInto(StereoSignal& dst, std::span<const float> src, std::size_t offset, Pan pan) {
    MixInto(dst, src, src, offset, pan);
}

void MixInto(StereoSignal& dst, std::span<const float> left, std::span<const float> right,
             std::size_t offset, Pan pan) {
    const std::size_t frames = dst.frames();
    // Must come before the subtraction below, which is unsigned and would wrap for an offset past
    // the end.
    if (offset >= frames) return;
    const std::size_t n = std::min({left.size(), right.size(), frames - offset});
    // The sources must not overlap the destination planes, and the right plane must be as long as
    // the left, the only one measured.
    float* __restrict outLeft = dst.left.data() + offset;
    float* __restrict outRight = dst.right.data() + offset;
    const float* inLeft = left.data();
    const float* inRight = right.data();
    for (std::size_t i = 0; i < n; ++i) outLeft[i] += inLeft[i] * pan.left;
    for (std::size_t i = 0; i < n; ++i) outRight[i] += inRight[i] * pan.right;
}

float Peak(std::span<const float> s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

float Rms(std::span<const float> s) {
    if (s.empty()) return 0.0f;
    // Float sums over short blocks (which vectorise) gathered into a double.
    constexpr std::size_t kBlock = 1024;
    double sum = 0.0;
    for (std::size_t start = 0; start < s.size(); start += kBlock) {
        const std::size_t end = std::min(start + kBlock, s.size());
        float block = 0.0f;
        for (std::size_t i = start; i < end; ++i) block += s[i] * s[i];
        sum += block;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

void FadeEdges(Signal& s, int fadeInFrames, int fadeOutFrames) {
    const int n = static_cast<int>(s.size());
    const auto ramp = [](int i, int len) {
        // The half-sample offset keeps the ramp symmetric.
        return 0.5f - 0.5f * Mathf::Cos(std::numbers::pi_v<float> * (i + 0.5f) / len);
    };
    for (int i = 0; i < std::min(fadeInFrames, n); ++i) s[i] *= ramp(i, fadeInFrames);
    for (int i = 0; i < std::min(fadeOutFrames, n); ++i) s[n - 1 - i] *= ramp(i, fadeOutFrames);
}

std::vector<std::int16_t> ToPcmNormalised(std::span<const float> s, float peakLevel) {
    const float peak = Peak(s);
    // Silent or empty input gets zero gain instead of a division by zero.
    const float gain = peak > 0.0f ? peakLevel / peak : 0.0f;
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) pcm[i] = ToSample(s[i] * gain);
    return pcm;
}

void LimitToPcm(const float* left, const float* right, std::size_t frames, float gain,
                std::int16_t* interleaved) {
    // Branch-free and without division, so the loop vectorises: below the knee the excess is
    // zero and the level passes unchanged; above it the excess bends along x - x^2/4, which
    // meets the ceiling flat at twice the knee's range.
    const auto limit = [gain](float x) {
        const float v = x * gain;
        const float a = std::fabs(v);
        // The cap at 2 matters because the parabola would turn down again beyond it. A level of
        // 0.97 has excess 1, bends to 0.75 and leaves at 0.8775; 1.34 and above leave at 0.97.
        const float excess = std::min(std::max(a - kKnee, 0.0f) * (1.0f / kRange), 2.0f);
        const float bent = excess - 0.25f * excess * excess;
        return std::copysign(std::min(a, kKnee) + kRange * bent, v);
    };
    for (std::size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = ToSample(limit(left[i]));
        interleaved[2 * i + 1] = ToSample(limit(right[i]));
    }
}

}  // namespace lf::synth

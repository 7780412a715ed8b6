#pragma once
// The building blocks of our synthesiser: seeded noise, band-limited oscillators, envelopes,
// one-pole and state-variable filters, pitch sweeps, mixing and conversion to 16-bit PCM.
//
// Everything works on float signals at 44100 Hz. Sound effects are mono; the music tracks are
// stereo (two planes while mixing, interleaved left, right as PCM). No wall-clock and no
// unseeded randomness: the same code makes the same bytes on every run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lf::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr float kSampleTime = 1.0f / kSampleRate;

inline int Frames(double seconds) {
    return static_cast<int>(seconds * kSampleRate + 0.5);
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(float midiNote);

// Our own generator (xorshift64*), so the noise in every clip is identical on every run and
// independent of the standard library's distributions.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t NextU32() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Uniform in [-1, 1).
    float Next() { return static_cast<float>(static_cast<std::int32_t>(NextU32())) * 0x1p-31f; }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(NextU32() >> 8) * 0x1p-24f; }

  private:
    std::uint64_t state_;
};

// An exponential fall with time constant tau, one multiplication per sample.
class Decay {
  public:
    explicit Decay(float tau, float start = 1.0f);
    float Next() {
        const float v = value_;
        value_ *= factor_;
        return v;
    }

  private:
    float value_;
    float factor_;
};

// A linear rise over the first frames samples: the attack of a percussive sound.
inline float Ramp(int i, int frames) {
    return i < frames ? static_cast<float>(i) / static_cast<float>(frames) : 1.0f;
}

// A smooth saturation close to tanh for |x| < 3, and bounded by 1.
inline float SoftClip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Frequency ratio of a pitch offset in cents, by a short series that is exact to a hundredth of
// a cent within two semitones either way: vibratos and bends call it every sample.
inline float Cents(float cents) {
    const float x = cents * (0.6931472f / 1200.0f);
    return 1.0f + x * (1.0f + x * (0.5f + x * (1.0f / 6.0f + x * (1.0f / 24.0f))));
}

inline constexpr int kSineTableSize = 4096;
// One turn of sine plus a guard entry, filled before main() runs.
extern const std::array<float, kSineTableSize + 1> kSineTable;

// sin(2 pi phase) from a table with linear interpolation; phase in turns, |phase| < 500000.
// Branch-free: this runs for nearly every sample of every clip.
inline float SineTurns(float phase) {
    const float x = phase * kSineTableSize;
    const int whole = static_cast<int>(x) - (x < 0.0f ? 1 : 0);
    const float f = x - static_cast<float>(whole);
    const int i = whole & (kSineTableSize - 1);
    return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * f;
}

namespace detail {
// The polyBLEP residual that smooths a unit step at phase 0 for a phase increment of dt.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
}  // namespace detail

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A phase-accumulating oscillator. Square and saw use polyBLEP corrections so bright notes do
// not alias into harsh whistles.
class Oscillator {
  public:
    explicit Oscillator(Wave wave, float startPhase = 0.0f, std::uint64_t noiseSeed = 1)
        : wave_(wave), phase_(startPhase), noise_(noiseSeed) {}
    // The next sample at the given frequency; pulseWidth shapes the square (0.5 = square).
    [[gnu::always_inline]] float Next(float frequency, float pulseWidth = 0.5f) {
        const float dt = std::min(frequency * kSampleTime, 0.5f);
        float v = 0.0f;
        switch (wave_) {
            case Wave::Sine:
                v = SineTurns(phase_);
                break;
            case Wave::Saw:
                v = 2.0f * phase_ - 1.0f - detail::PolyBlep(phase_, dt);
                break;
            case Wave::Square: {
                v = phase_ < pulseWidth ? 1.0f : -1.0f;
                v += detail::PolyBlep(phase_, dt);
                float fall = phase_ + 1.0f - pulseWidth;
                if (fall >= 1.0f) fall -= 1.0f;
                v -= detail::PolyBlep(fall, dt);
                break;
            }
            case Wave::Triangle:
                v = 1.0f - 4.0f * std::fabs(phase_ - 0.5f);
                break;
            case Wave::Noise:
                v = noise_.Next();
                break;
        }
        phase_ += dt;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        return v;
    }
    float phase() const { return phase_; }

  private:
    Wave wave_;
    float phase_;
    Noise noise_;
};

// Attack, decay, sustain, release; times in seconds. The level follows a linear attack, an
// exponential-looking decay towards sustain, and a release from wherever the note was let go.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    // Level at time t for a note held for gate seconds.
    float Level(float t, float gate) const;
    float Length(float gate) const { return gate + release; }
};

// The same curve as Adsr::Level, stepped one sample at a time without calling exp() per sample.
class Envelope {
  public:
    Envelope(const Adsr& shape, float gate);
    float Next() {
        const int pos = position_++;
        if (pos < gateFrames_) {
            level_ = pos < attackFrames_ ? static_cast<float>(pos) * attackStep_
                                         : sustain_ + (level_ - sustain_) * decayFactor_;
            releaseStart_ = level_;
            return level_;
        }
        const int r = pos - gateFrames_;
        if (r >= releaseFrames_) return 0.0f;
        if (r == 0) level_ = releaseStart_;
        level_ *= releaseFactor_;
        return level_ * (1.0f - static_cast<float>(r) * releaseStep_);
    }
    int frames() const { return gateFrames_ + releaseFrames_; }

  private:
    float level_ = 0;
    float attackStep_;
    float sustain_;
    float decayFactor_;
    float releaseFactor_;
    int gateFrames_;
    int attackFrames_;
    int releaseFrames_;
    float releaseStep_;
    int position_ = 0;
    float releaseStart_ = 0;
};

// Frequency that moves from start to end: exponentially, halving the remaining distance every
// halfLife seconds (for drum thumps and zaps). Next() steps one sample; At() is the same curve.
class Sweep {
  public:
    Sweep(float start, float end, float halfLife);
    float Next() {
        const float v = end_ + offset_;
        offset_ *= factor_;
        return v;
    }
    float At(float t) const;

  private:
    float start_, end_, halfLife_;
    float offset_, factor_;
};

// One-pole low pass; the high pass is the input minus the low pass.
class OnePole {
  public:
    explicit OnePole(float cutoffHz = 1000.0f) { SetCutoff(cutoffHz); }
    void SetCutoff(float cutoffHz);
    float LowPass(float x) { return state_ += coefficient_ * (x - state_); }
    float HighPass(float x) { return x - LowPass(x); }

  private:
    float coefficient_ = 0;
    float state_ = 0;
};

// A resonant two-pole state-variable filter (trapezoidal form, stable at any cutoff) for the
// bass, pads and leads that want a sweepable, slightly resonant tone.
class StateVariable {
  public:
    struct Out {
        float low, band, high;
    };
    void Set(float cutoffHz, float resonance);  // resonance 0 (none) .. just below 1
    Out Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

  private:
    float g_ = 0, k_ = 2, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// Mono and stereo float signals.
using Signal = std::vector<float>;

// Kept as two planes while mixing, which the compiler vectorises; interleaved on conversion.
struct StereoSignal {
    std::vector<float> left, right;
    std::size_t frames() const { return left.size(); }
    void Resize(std::size_t frames) {
        left.assign(frames, 0.0f);
        right.assign(frames, 0.0f);
    }
};

// Equal-power pan gains, pan -1 (left) .. 1 (right).
struct Pan {
    float left, right;
    static Pan Of(float pan, float gain);
};

// Adds src into dst from frame offset on, panned; samples beyond the end are dropped.
void MixInto(StereoSignal& dst, std::span<const float> src, std::size_t offset, Pan pan);
// A stereo source: its left into the left plane scaled by pan.left, its right likewise.
void MixInto(StereoSignal& dst, std::span<const float> left, std::span<const float> right,
             std::size_t offset, Pan pan);

float Peak(std::span<const float> s);
float Rms(std::span<const float> s);

// Short raised-cosine fades at both ends so a one-shot never starts or ends with a click.
void FadeEdges(Signal& s, int fadeInFrames, int fadeOutFrames);

// Converts to 16-bit PCM scaled so the loudest sample sits at peakLevel (0..1 of full scale).
std::vector<std::int16_t> ToPcmNormalised(std::span<const float> s, float peakLevel);

// Scales two planes by gain and writes them as interleaved 16-bit PCM; levels above the knee
// are rounded off smoothly so nothing reaches full scale.
void LimitToPcm(const float* left, const float* right, std::size_t frames, float gain,
                std::int16_t* interleaved);

}  // namespace lf::synth

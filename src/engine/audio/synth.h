#pragma once
// The building blocks of our synthesiser: seeded noise, band-limited oscillators, envelopes,
// one-pole and state-variable filters, pitch sweeps, mixing and conversion to 16-bit PCM.
//
// Everything works on float signals at 44100 Hz. Sound effects are mono; the music tracks are
// stereo (interleaved left, right). No wall-clock and no unseeded randomness: the same code
// makes the same bytes on every run.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lf::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr float kSampleTime = 1.0f / kSampleRate;

inline int Frames(double seconds) { return static_cast<int>(seconds * kSampleRate + 0.5); }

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

// sin(2 pi phase) from a table with linear interpolation; phase in turns, any real value.
float SineTurns(float phase);

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A phase-accumulating oscillator. Square and saw use polyBLEP corrections so bright notes do
// not alias into harsh whistles.
class Oscillator {
public:
    explicit Oscillator(Wave wave, float startPhase = 0.0f, std::uint64_t noiseSeed = 1)
        : wave_(wave), phase_(startPhase), noise_(noiseSeed) {}
    // The next sample at the given frequency; pulseWidth shapes the square (0.5 = square).
    float Next(float frequency, float pulseWidth = 0.5f);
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
    float Next();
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
    int position_ = 0;
    float releaseStart_ = 0;
};

// Frequency that moves from start to end: exponentially, halving the remaining distance every
// halfLife seconds (for drum thumps and zaps).
struct Sweep {
    float start = 440.0f;
    float end = 440.0f;
    float halfLife = 0.05f;
    float At(float t) const;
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
    Out Process(float x);

private:
    float g_ = 0, k_ = 2, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// Mono and stereo float signals.
using Signal = std::vector<float>;

struct StereoSignal {
    std::vector<float> samples;  // interleaved left, right
    std::size_t frames() const { return samples.size() / 2; }
    void Resize(std::size_t frames) { samples.assign(frames * 2, 0.0f); }
};

// Equal-power pan gains, pan -1 (left) .. 1 (right).
struct Pan {
    float left, right;
    static Pan Of(float pan, float gain);
};

// Adds src into dst from frame offset on, scaled; samples beyond the end are dropped.
void MixInto(Signal& dst, std::span<const float> src, std::size_t offset, float gain);
void MixInto(StereoSignal& dst, std::span<const float> src, std::size_t offset, Pan pan);

float Peak(std::span<const float> s);
float Rms(std::span<const float> s);
void Scale(std::span<float> s, float gain);

// Short raised-cosine fades at both ends so a one-shot never starts or ends with a click.
void FadeEdges(Signal& s, int fadeInFrames, int fadeOutFrames);

// Converts to 16-bit PCM scaled so the loudest sample sits at peakLevel (0..1 of full scale).
std::vector<std::int16_t> ToPcmNormalised(std::span<const float> s, float peakLevel);

// Converts to 16-bit PCM after scaling to the given RMS level; peaks above the knee are rounded
// off smoothly so nothing reaches full scale.
std::vector<std::int16_t> ToPcmLoudness(std::span<const float> s, float rmsLevel);

}  // namespace lf::synth

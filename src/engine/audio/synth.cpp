#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace lf::synth {

namespace {

constexpr int kSineTableSize = 4096;
// How many time constants the decay and release curves cover over their nominal time.
constexpr float kDecayConstants = 4.0f;
constexpr float kReleaseConstants = 3.0f;

const std::array<float, kSineTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i) {
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineTableSize));
        }
        return t;
    }();
    return table;
}

// The polyBLEP residual that smooths a unit step at phase 0 for a phase increment of dt.
float PolyBlep(float t, float dt) {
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

float Wrap(float phase) { return phase - std::floor(phase); }

std::int16_t ToSample(float v) {
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

}  // namespace

float NoteFrequency(float midiNote) {
    return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

float SineTurns(float phase) {
    const auto& table = SineTable();
    const float x = Wrap(phase) * kSineTableSize;
    const int i = std::min(static_cast<int>(x), kSineTableSize - 1);
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

float Oscillator::Next(float frequency, float pulseWidth) {
    const float dt = std::min(frequency * kSampleTime, 0.5f);
    float v = 0.0f;
    switch (wave_) {
        case Wave::Sine:
            v = SineTurns(phase_);
            break;
        case Wave::Saw:
            v = 2.0f * phase_ - 1.0f - PolyBlep(phase_, dt);
            break;
        case Wave::Square:
            v = phase_ < pulseWidth ? 1.0f : -1.0f;
            v += PolyBlep(phase_, dt);
            v -= PolyBlep(Wrap(phase_ + 1.0f - pulseWidth), dt);
            break;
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

float Adsr::Level(float t, float gate) const {
    const auto held = [this](float u) {
        if (u < attack) return u / attack;
        if (decay <= 0.0f) return sustain;
        return sustain + (1.0f - sustain) * std::exp(-kDecayConstants * (u - attack) / decay);
    };
    if (t < 0.0f) return 0.0f;
    if (t < gate) return held(t);
    const float r = t - gate;
    if (r >= release) return 0.0f;
    const float x = r / release;
    return held(gate) * std::exp(-kReleaseConstants * x) * (1.0f - x);
}

Envelope::Envelope(const Adsr& shape, float gate)
    : sustain_(shape.sustain),
      decayFactor_(shape.decay > 0 ? std::exp(-kDecayConstants / (shape.decay * kSampleRate))
                                   : 0.0f),
      releaseFactor_(std::exp(-kReleaseConstants / (std::max(shape.release, 1e-4f) * kSampleRate))),
      gateFrames_(std::max(Frames(gate), 0)),
      attackFrames_(std::max(Frames(shape.attack), 1)),
      releaseFrames_(std::max(Frames(shape.release), 1)) {
    attackStep_ = 1.0f / static_cast<float>(attackFrames_);
}

float Envelope::Next() {
    const int pos = position_++;
    if (pos < gateFrames_) {
        if (pos < attackFrames_) {
            level_ = static_cast<float>(pos) * attackStep_;
        } else {
            level_ = sustain_ + (level_ - sustain_) * decayFactor_;
        }
        releaseStart_ = level_;
        return level_;
    }
    const int r = pos - gateFrames_;
    if (r >= releaseFrames_) return 0.0f;
    if (r == 0) level_ = releaseStart_;
    level_ *= releaseFactor_;
    return level_ * (1.0f - static_cast<float>(r) / static_cast<float>(releaseFrames_));
}

float Sweep::At(float t) const { return end + (start - end) * std::exp2(-t / halfLife); }

void OnePole::SetCutoff(float cutoffHz) {
    const float fc = std::clamp(cutoffHz, 1.0f, 0.49f * kSampleRate);
    coefficient_ = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * fc * kSampleTime);
}

void StateVariable::Set(float cutoffHz, float resonance) {
    const float fc = std::clamp(cutoffHz, 10.0f, 0.45f * kSampleRate);
    g_ = std::tan(std::numbers::pi_v<float> * fc * kSampleTime);
    k_ = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.98f);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

StateVariable::Out StateVariable::Process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

Pan Pan::Of(float pan, float gain) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    // Scaled so a centred source keeps its gain on each side.
    const float norm = gain * std::numbers::sqrt2_v<float>;
    return {std::cos(angle) * norm, std::sin(angle) * norm};
}

void MixInto(Signal& dst, std::span<const float> src, std::size_t offset, float gain) {
    if (offset >= dst.size()) return;
    const std::size_t n = std::min(src.size(), dst.size() - offset);
    float* out = dst.data() + offset;
    for (std::size_t i = 0; i < n; ++i) out[i] += src[i] * gain;
}

void MixInto(StereoSignal& dst, std::span<const float> src, std::size_t offset, Pan pan) {
    const std::size_t frames = dst.frames();
    if (offset >= frames) return;
    const std::size_t n = std::min(src.size(), frames - offset);
    float* out = dst.samples.data() + offset * 2;
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] += src[i] * pan.left;
        out[2 * i + 1] += src[i] * pan.right;
    }
}

float Peak(std::span<const float> s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

float Rms(std::span<const float> s) {
    if (s.empty()) return 0.0f;
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

void Scale(std::span<float> s, float gain) {
    for (float& v : s) v *= gain;
}

void FadeEdges(Signal& s, int fadeInFrames, int fadeOutFrames) {
    const int n = static_cast<int>(s.size());
    const auto ramp = [](int i, int len) {
        return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * (i + 0.5f) / len);
    };
    for (int i = 0; i < std::min(fadeInFrames, n); ++i) s[i] *= ramp(i, fadeInFrames);
    for (int i = 0; i < std::min(fadeOutFrames, n); ++i) s[n - 1 - i] *= ramp(i, fadeOutFrames);
}

std::vector<std::int16_t> ToPcmNormalised(std::span<const float> s, float peakLevel) {
    const float peak = Peak(s);
    const float gain = peak > 0.0f ? peakLevel / peak : 0.0f;
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) pcm[i] = ToSample(s[i] * gain);
    return pcm;
}

std::vector<std::int16_t> ToPcmLoudness(std::span<const float> s, float rmsLevel) {
    constexpr float kKnee = 0.6f;
    constexpr float kCeiling = 0.97f;
    const float rms = Rms(s);
    const float gain = rms > 0.0f ? rmsLevel / rms : 0.0f;
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        float v = s[i] * gain;
        const float a = std::fabs(v);
        if (a > kKnee) {
            const float rounded = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
            v = v < 0 ? -rounded : rounded;
        }
        pcm[i] = ToSample(v);
    }
    return pcm;
}

}  // namespace lf::synth

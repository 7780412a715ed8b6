/*
 * Renders one note of one instrument into a buffer of float samples, computed from oscillators,
 * noise, filters and envelopes rather than recordings. RenderNote is the way in: it turns the MIDI
 * note into a frequency and hands over to one function per instrument. Drums and other struck
 * sounds have a length of their own, while the pitched voices take theirs from the gate, the time
 * the note is held. Most of the pitched voices share Subtractive, which runs a per-sample source
 * through a moving low pass and an envelope. Oscillators, filters and envelopes are local to each
 * call and advance one step per sample, so each must be stepped exactly once per loop turn.
 */
#include "engine/audio/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/math.h"

namespace lf::synth {

namespace {

// Turns a phase in radians into turns, the unit SineTurns takes; Bell needs it for its modulation
// depth.
constexpr float kInvTwoPi = 0.5f * std::numbers::inv_pi_v<float>;
// Filters that follow an envelope are retuned every this many samples: often enough to be
// smooth, rarely enough that tan() does not dominate the cost.
constexpr int kRetune = 16;

Signal Blank(float seconds) {
    return Signal(static_cast<std::size_t>(Frames(seconds)));
}

// The size as an int, to match the signed sample index of the loops and of Ramp.
int Count(const Signal& s) {
    return static_cast<int>(s.size());
}

// The six detuned square waves of a classic drum machine's cymbals: metallic and noisy.
class MetalBank {
  public:
    // The step is the part of a cycle covered in one sample. At the scale of 1.7 that Cymbal uses,
    // the highest wave runs at 800 * 1.7 = 1360 Hz.
    explicit MetalBank(float scale) {
        constexpr float kFrequencies[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
        for (int i = 0; i < 6; ++i) step_[i] = kFrequencies[i] * scale * kSampleTime;
    }
    // Adds six values of +1 or -1 and divides by six, so the result stays within -1..1. One
    // subtraction is enough to wrap a phase only while a step is below 1, that is, while each
    // scaled frequency is below the sample rate.
    float Next() {
        float v = 0.0f;
        for (int i = 0; i < 6; ++i) {
            v += phase_[i] < 0.5f ? 1.0f : -1.0f;
            phase_[i] += step_[i];
            if (phase_[i] >= 1.0f) phase_[i] -= 1.0f;
        }
        return v * (1.0f / 6.0f);
    }

  private:
    std::array<float, 6> phase_{};
    std::array<float, 6> step_{};
};

// The vibrato in cents at time t: starts after a short delay and fades in, like a singer's.
float Vibrato(float t, float rate, float depthCents, float delay) {
    // The sine below counts from the start of the note, not from the delay, so it may be anywhere
    // in its swing when the vibrato sets in. The fade starting at zero is what prevents a jump in
    // pitch there. With a delay of 0.15 and a depth of 22 cents, t = 0.275 gives a fade of 0.5 and
    // a swing of 11 cents.
    if (t < delay) return 0.0f;
    const float fadeIn = std::min((t - delay) * 4.0f, 1.0f);  // over a quarter of a second
    return depthCents * fadeIn * SineTurns(rate * t);
}

// A sine falling from 165 Hz towards 47 Hz gives the thump. The noise click is added after
// SoftClip and outside the ramp, so the saturation does not dull it and it sounds from the first
// sample.
Signal Kick() {
    Signal s = Blank(0.45f);
    Oscillator body(Wave::Sine);
    Noise noise(0x1C);
    Sweep pitch{165.0f, 47.0f, 0.026f};
    Decay amp(0.17f), click(0.0015f);
    // The restrict promise says that writes through this pointer touch no other object in the
    // loop, so the compiler may keep the oscillator and envelope state in registers.
    float* __restrict out = s.data();
    for (int i = 0; i < Count(s); ++i) {
        const float v = body.Next(pitch.Next()) * amp.Next() * Ramp(i, 22) * 1.4f;
        out[i] = SoftClip(v) + noise.Next() * click.Next() * 0.35f;
    }
    FadeEdges(s, 0, 600);
    return s;
}

// Two layers with their own decays: a short tone dropping from 270 to 185 Hz for the drum head,
// and longer noise, held between a high pass and a low pass, for the snares.
Signal Snare() {
    Signal s = Blank(0.32f);
    Oscillator tone(Wave::Sine);
    Noise noise(0x5A);
    OnePole high(1300.0f), low(9000.0f);
    Sweep pitch{270.0f, 185.0f, 0.012f};
    Decay toneEnv(0.05f), noiseEnv(0.08f);
    for (int i = 0; i < Count(s); ++i) {
        const float snares = low.LowPass(high.HighPass(noise.Next())) * noiseEnv.Next();
        s[i] = (0.55f * tone.Next(pitch.Next()) * toneEnv.Next() + 0.85f * snares) * Ramp(i, 20);
    }
    FadeEdges(s, 0, 600);
    return s;
}

Signal Clap() {
    Signal s = Blank(0.32f);
    Noise noise(0xC1A9);
    StateVariable band;
    band.Set(1250.0f, 0.35f);
    // Several hands a few milliseconds apart, then the room.
    constexpr float kHands[] = {0.0f, 0.0095f, 0.019f};
    // The envelope takes the largest of the bursts rather than their sum, so overlapping hands
    // never push it above 1. When the second hand lands at 9.5 ms the first has fallen to about
    // 0.12, so the level springs back to 1 and is heard as a separate hit.
    for (int i = 0; i < Count(s); ++i) {
        const float t = i * kSampleTime;
        float env = 0.0f;
        for (float h : kHands) {
            if (t >= h) env = std::max(env, Mathf::Exp(-(t - h) / 0.0045f));
        }
        // The tail takes over at 0.7 when the last hand, 8 ms old by then, is down to about 0.17.
        // It decays far more slowly, over 75 ms instead of 4.5.
        if (t >= 0.027f) env = std::max(env, 0.7f * Mathf::Exp(-(t - 0.027f) / 0.075f));
        s[i] = band.Process(noise.Next()).band * env * 2.2f;
    }
    FadeEdges(s, 0, 600);
    return s;
}

// Serves both hats and the cymbal, which differ only in length, decay, high pass and noise seed.
Signal Cymbal(float seconds, float tau, float highPass, std::uint64_t seed) {
    Signal s = Blank(seconds);
    Noise noise(seed);
    StateVariable high;
    high.Set(highPass, 0.2f);
    OnePole soften(12000.0f);
    MetalBank metal(1.7f);
    Decay env(tau);
    for (int i = 0; i < Count(s); ++i) {
        const float raw = 0.6f * metal.Next() + 0.7f * noise.Next();
        s[i] = soften.LowPass(high.Process(raw).high) * env.Next() * Ramp(i, 12);
    }
    // The quarter limit keeps the closing fade from eating into a short sound such as the closed
    // hat; long ones stop at 4000 samples.
    FadeEdges(s, 0, std::min(Count(s) / 4, 4000));
    return s;
}

// Two high passes in a row cut the lows more steeply than one. The ramp of 350 samples, against 12
// to 60 in the other struck sounds, makes it swell in rather than click.
Signal Shaker() {
    Signal s = Blank(0.09f);
    Noise noise(0x5A4E);
    OnePole high1(6000.0f), high2(6000.0f);
    Decay env(0.03f);
    for (int i = 0; i < Count(s); ++i) {
        s[i] = high2.HighPass(high1.HighPass(noise.Next())) * env.Next() * Ramp(i, 350) * 1.6f;
    }
    FadeEdges(s, 0, 400);
    return s;
}

// Hand drums and toms: a sine that drops onto its pitch, with a slap of noise at the start.
Signal Drum(int midi, float seconds, float bend, float bendHalfLife, float tau, float slapHz,
            float slapLevel, std::uint64_t seed) {
    // The bend is a ratio to the final pitch: a tom, at 1.6, tuned to 100 Hz starts at 160 Hz. The
    // slap skips the saturation, so its level is set by slapLevel alone.
    Signal s = Blank(seconds);
    const float f = NoteFrequency(static_cast<float>(midi));
    Oscillator body(Wave::Sine);
    Noise noise(seed);
    StateVariable slap;
    slap.Set(slapHz, 0.3f);
    Sweep pitch{f * bend, f, bendHalfLife};
    Decay amp(tau), slapEnv(0.006f);
    for (int i = 0; i < Count(s); ++i) {
        const float v = body.Next(pitch.Next()) * amp.Next() * Ramp(i, 30);
        s[i] = SoftClip(1.2f * v) + slap.Process(noise.Next()).band * slapEnv.Next() * slapLevel;
    }
    FadeEdges(s, 0, 600);
    return s;
}

// The overtone at 2.71 times the pitch is no whole multiple, which makes it sound like wood rather
// than a string. Both envelopes apply to it, so it fades faster than the fundamental.
Signal Woodblock(int midi) {
    Signal s = Blank(0.08f);
    const float f = NoteFrequency(static_cast<float>(midi));
    Decay env(0.018f), overtone(0.008f);
    for (int i = 0; i < Count(s); ++i) {
        const float t = i * kSampleTime;
        s[i] = (SineTurns(f * t) + 0.35f * SineTurns(2.71f * f * t) * overtone.Next()) *
               env.Next() * Ramp(i, 15);
    }
    FadeEdges(s, 0, 300);
    return s;
}

// Subtractive voice: oscillators into a resonant low pass that opens with the note and closes
// as it decays, under an ADSR.
struct FilteredVoice {
    // Cutoffs are in Hz: the filter starts near baseCutoff + envCutoff and falls towards
    // baseCutoff at the pace of cutoffTau. SynthBass, for instance, goes from about 2270 Hz down
    // towards 170.
    float baseCutoff;
    float envCutoff;
    float cutoffTau;
    float resonance;
    Adsr amp;
};

// The source is called once per sample with the time in seconds. The lambdas passed in hold
// references to their caller's oscillators, which advance with each call. The flatten attribute
// asks the compiler to inline the calls in this loop, which run for every sample.
template <typename Source>
[[gnu::flatten]] Signal Subtractive(const FilteredVoice& v, float gate, Source source) {
    Envelope env(v.amp, gate);
    Signal s(static_cast<std::size_t>(env.frames()));
    StateVariable filter;
    Decay cutoffEnv(v.cutoffTau);
    for (int i = 0; i < Count(s); ++i) {
        // Stepped on every sample although the filter reads it only on each sixteenth; moved
        // inside the condition, the sweep would run sixteen times too slowly. Sample 0 meets the
        // condition, so the filter is tuned before its first use.
        const float sweep = cutoffEnv.Next();
        if (i % kRetune == 0) filter.Set(v.baseCutoff + v.envCutoff * sweep, v.resonance);
        const float t = i * kSampleTime;
        s[i] = filter.Process(source(t)).low * env.Next();
    }
    return s;
}

// Two saws 14 cents apart beat slowly against each other, about 0.9 times a second at 110 Hz, over
// a square an octave below.
Signal SynthBass(float f, float gate) {
    Oscillator a(Wave::Saw, 0.0f), b(Wave::Saw, 0.5f), sub(Wave::Square);
    const float up = Cents(7.0f), down = Cents(-7.0f);
    const FilteredVoice voice{170.0f, 2100.0f, 0.09f, 0.45f, {0.003f, 0.25f, 0.6f, 0.05f}};
    Signal s = Subtractive(voice, gate, [&](float) {
        return 0.5f * a.Next(f * up) + 0.5f * b.Next(f * down) + 0.45f * sub.Next(f * 0.5f);
    });
    // Saturating after the envelope makes the distortion follow the level: the attack is driven
    // harder than the release.
    for (float& x : s) x = SoftClip(1.3f * x);
    return s;
}

Signal PluckBass(float f, float gate) {
    Oscillator pulse(Wave::Square), sub(Wave::Sine);
    const FilteredVoice voice{140.0f, 1500.0f, 0.07f, 0.35f, {0.003f, 0.3f, 0.45f, 0.07f}};
    return Subtractive(voice, gate,
                       [&](float) { return 0.7f * pulse.Next(f, 0.38f) + 0.6f * sub.Next(f); });
}

// A log-drum bass: a sine that thumps down onto its pitch, thickened by saturation so it still
// carries on small phone speakers.
Signal LogBass(float f, float gate) {
    Envelope env(Adsr{0.002f, 0.35f, 0.3f, 0.09f}, gate);
    Signal s(static_cast<std::size_t>(env.frames()));
    Oscillator body(Wave::Sine), second(Wave::Sine);
    Decay bend(0.007f);
    for (int i = 0; i < Count(s); ++i) {
        // Starts about half as high again as the note, a fifth above, and drops onto it within a
        // few hundredths of a second.
        const float pitch = f * (1.0f + 0.5f * bend.Next());
        const float v = body.Next(pitch) + 0.35f * second.Next(pitch * 2.0f);
        // Here the envelope comes after the saturation, unlike in SynthBass, so the tone stays
        // equally thick as the note fades.
        s[i] = SoftClip(1.8f * v) * env.Next();
    }
    return s;
}

// The three saws start a third of a cycle apart so that their edges do not line up at the onset,
// and the factor 0.33 keeps their sum near the range of a single one.
Signal SawPad(float f, float gate) {
    Oscillator a(Wave::Saw, 0.0f), b(Wave::Saw, 0.33f), c(Wave::Saw, 0.67f);
    const float up = Cents(9.0f), down = Cents(-9.0f);
    const FilteredVoice voice{1500.0f, 600.0f, 0.4f, 0.15f, {0.12f, 0.6f, 0.75f, 0.4f}};
    return Subtractive(voice, gate, [&](float) {
        return (a.Next(f * down) + b.Next(f) + c.Next(f * up)) * 0.33f;
    });
}

Signal WarmPad(float f, float gate) {
    Oscillator a(Wave::Triangle, 0.0f), b(Wave::Triangle, 0.5f), edge(Wave::Saw, 0.25f);
    const float up = Cents(6.0f), down = Cents(-6.0f);
    const FilteredVoice voice{1000.0f, 300.0f, 0.6f, 0.1f, {0.25f, 0.8f, 0.8f, 0.6f}};
    return Subtractive(voice, gate, [&](float) {
        return 0.45f * a.Next(f * down) + 0.45f * b.Next(f * up) + 0.25f * edge.Next(f);
    });
}

Signal PluckArp(float f, float gate) {
    Oscillator pulse(Wave::Square), saw(Wave::Saw, 0.1f);
    const FilteredVoice voice{650.0f, 4200.0f, 0.05f, 0.3f, {0.002f, 0.18f, 0.15f, 0.06f}};
    return Subtractive(voice, gate,
                       [&](float) { return 0.6f * pulse.Next(f, 0.3f) + 0.4f * saw.Next(f); });
}

// A plucked lute: a bright saw that bends down onto its pitch and dies away.
Signal Oud(float f, float gate) {
    Oscillator saw(Wave::Saw);
    Decay bend(0.015f);
    // The sustain level of 0 lets the note die away even while it is held, as a plucked string
    // does.
    const FilteredVoice voice{450.0f, 3600.0f, 0.045f, 0.35f, {0.002f, 0.9f, 0.0f, 0.1f}};
    return Subtractive(voice, gate,
                       [&](float) { return saw.Next(f * Cents(28.0f * bend.Next())); });
}

// The gate sets only the length, not the decay, so the bar rings on for 0.6 seconds after it.
// Gates under 0.05 count as 0.05, for at least 0.65 seconds in all. Higher partials die sooner,
// leaving a nearly pure tone.
Signal Marimba(float f, float gate) {
    Signal s = Blank(std::max(gate, 0.05f) + 0.6f);
    Decay tone(0.42f), overtone(0.06f), mallet(0.012f);
    for (int i = 0; i < Count(s); ++i) {
        const float t = i * kSampleTime;
        const float v = SineTurns(f * t) * tone.Next() +
                        0.35f * SineTurns(3.93f * f * t) * overtone.Next() +
                        0.12f * SineTurns(9.2f * f * t) * mallet.Next();
        s[i] = v * Ramp(i, 40);
    }
    FadeEdges(s, 0, 2000);
    return s;
}

Signal Bell(float f, float gate) {
    Signal s = Blank(gate + 0.8f);
    Decay amp(0.6f), index(0.15f);
    for (int i = 0; i < Count(s); ++i) {
        const float t = i * kSampleTime;
        // Phase modulation: the depth falls from about 2.9 radians towards 0.4, so the strike is
        // bright and the tail mellow. A modulator at 3.5 times the pitch adds partials such as 2.5
        // and 4.5 times it, which are not harmonics and give the metallic ring.
        const float modulation = SineTurns(3.5f * f * t) * (0.4f + 2.5f * index.Next()) * kInvTwoPi;
        s[i] = SineTurns(f * t + modulation) * amp.Next() * Ramp(i, 60);
    }
    FadeEdges(s, 0, 3000);
    return s;
}

Signal SquareLead(float f, float gate) {
    Oscillator a(Wave::Square), b(Wave::Square, 0.3f);
    const FilteredVoice voice{2600.0f, 1200.0f, 0.2f, 0.22f, {0.01f, 0.3f, 0.7f, 0.12f}};
    return Subtractive(voice, gate, [&](float t) {
        // Both oscillators take the same vibrato, so the second stays 5 cents above the first
        // throughout.
        const float pitch = f * Cents(Vibrato(t, 5.5f, 14.0f, 0.18f));
        return 0.5f * a.Next(pitch, 0.5f) + 0.5f * b.Next(pitch * Cents(5.0f), 0.42f);
    });
}

// A nasal reed: a saw through a resonant band pass, scooping up into each note.
Signal ReedLead(float f, float gate) {
    Envelope env(Adsr{0.03f, 0.3f, 0.8f, 0.1f}, gate);
    Signal s(static_cast<std::size_t>(env.frames()));
    Oscillator saw(Wave::Saw);
    StateVariable body;
    body.Set(1500.0f, 0.55f);
    Decay scoop(0.025f);
    for (int i = 0; i < Count(s); ++i) {
        const float t = i * kSampleTime;
        // The scoop starts about 60 cents flat and has mostly gone before the vibrato sets in at
        // 0.15 seconds, so the two hardly overlap.
        const float cents = -60.0f * scoop.Next() + Vibrato(t, 6.0f, 22.0f, 0.15f);
        const auto out = body.Process(saw.Next(f * Cents(cents)));
        s[i] = (0.6f * out.low + 0.9f * out.band) * env.Next();
    }
    return s;
}

Signal FluteLead(float f, float gate) {
    Envelope env(Adsr{0.05f, 0.2f, 0.85f, 0.15f}, gate);
    Signal s(static_cast<std::size_t>(env.frames()));
    Oscillator tone(Wave::Sine), reed(Wave::Triangle), octave(Wave::Sine);
    // Seeding from the pitch gives different notes different breath noise, while a repeated note
    // gets the same seed: 44000 for 440 Hz.
    Noise noise(static_cast<std::uint64_t>(f * 100.0f));
    OnePole breathLow(2500.0f);
    for (int i = 0; i < Count(s); ++i) {
        const float t = i * kSampleTime;
        const float pitch = f * Cents(Vibrato(t, 5.0f, 10.0f, 0.2f));
        const float v = tone.Next(pitch) + 0.15f * reed.Next(pitch) + 0.1f * octave.Next(2 * pitch);
        s[i] = (v + 0.12f * breathLow.LowPass(noise.Next())) * env.Next();
    }
    return s;
}

}  // namespace

// The kick, snare, clap, hats, cymbal and shaker ignore both the note and the gate; the conga,
// tom, doum, tek and woodblock use the note but not the gate.
Signal RenderNote(Instrument instrument, int midiNote, float gateSeconds) {
    const float f = NoteFrequency(static_cast<float>(midiNote));
    switch (instrument) {
        case Instrument::Kick:
            return Kick();
        case Instrument::Snare:
            return Snare();
        case Instrument::Clap:
            return Clap();
        case Instrument::ClosedHat:
            return Cymbal(0.1f, 0.022f, 7000.0f, 0xC4);
        case Instrument::OpenHat:
            return Cymbal(0.45f, 0.15f, 7000.0f, 0x0F);
        case Instrument::Cymbal:
            return Cymbal(2.2f, 0.65f, 4500.0f, 0xCB);
        case Instrument::Shaker:
            return Shaker();
        case Instrument::Conga:
            return Drum(midiNote, 0.3f, 1.25f, 0.008f, 0.11f, 2200.0f, 0.35f, 0xC0);
        case Instrument::Tom:
            return Drum(midiNote, 0.5f, 1.6f, 0.02f, 0.18f, 900.0f, 0.25f, 0x70);
        case Instrument::Doum:
            return Drum(midiNote, 0.55f, 1.8f, 0.012f, 0.26f, 400.0f, 0.3f, 0xD0);
        case Instrument::Tek:
            return Drum(midiNote, 0.1f, 1.1f, 0.004f, 0.025f, 3500.0f, 0.8f, 0x7E);
        case Instrument::Woodblock:
            return Woodblock(midiNote);
        case Instrument::SynthBass:
            return SynthBass(f, gateSeconds);
        case Instrument::PluckBass:
            return PluckBass(f, gateSeconds);
        case Instrument::LogBass:
            return LogBass(f, gateSeconds);
        case Instrument::SawPad:
            return SawPad(f, gateSeconds);
        case Instrument::WarmPad:
            return WarmPad(f, gateSeconds);
        case Instrument::PluckArp:
            return PluckArp(f, gateSeconds);
        case Instrument::Oud:
            return Oud(f, gateSeconds);
        case Instrument::Marimba:
            return Marimba(f, gateSeconds);
        case Instrument::Bell:
            return Bell(f, gateSeconds);
        case Instrument::SquareLead:
            return SquareLead(f, gateSeconds);
        case Instrument::ReedLead:
            return ReedLead(f, gateSeconds);
        case Instrument::FluteLead:
            return FluteLead(f, gateSeconds);
    }
    // Reached only by a value that matches no case, and yields an empty signal. Having no default
    // lets compilers warn when a new instrument is not handled above.
    return {};
}

}  // namespace lf::synth

#include "engine/audio/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "platform/math.h"

namespace lf::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Ten milliseconds: the unit of the fade each one-shot gets at its end, so its last sample is
// silence and it never stops with a click.
constexpr int kTailFade = 441;

// Periodic waves computed from the frame index in double precision, so a loop of a whole
// number of cycles ends exactly where it began.
float LoopSine(int i, double frequency) {
    const double turns = i * frequency / kSampleRate;
    return SineTurns(static_cast<float>(turns - std::floor(turns)));
}

float LoopSaw(int i, double frequency) {
    const double turns = i * frequency / kSampleRate;
    return 2.0f * static_cast<float>(turns - std::floor(turns)) - 1.0f;
}

// Runs a filter over a looping buffer twice: the first pass only settles the filter's state,
// so the second starts from the state the loop's own end leaves and the seam stays continuous.
template <typename Filter>
void FilterCircular(Signal& s, Filter filter) {
    for (float v : s) filter(v);
    for (float& v : s) v = filter(v);
}

std::shared_ptr<AudioClip> MakeClip(const char* name, Signal signal, float peak) {
    return std::make_shared<AudioClip>(name, 1, kSampleRate, ToPcmNormalised(signal, peak));
}

}  // namespace

Signal Gunshot() {
    Signal s(Frames(0.42));
    Noise noise(0x6A11);
    OnePole crackLow(9000.0f), crackHigh(600.0f), roomLow(2200.0f);
    Oscillator thump(Wave::Sine);
    Sweep thumpPitch{170.0f, 48.0f, 0.022f};
    Decay crackEnv(0.028f), thumpEnv(0.075f), roomEnv(0.11f), clickEnv(0.0012f);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const float t = i * kSampleTime;
        // The crack darkens as it dies, the way a report fades into its echo.
        if (i % 32 == 0) crackLow.SetCutoff(1500.0f + 7500.0f * Mathf::Exp(-t / 0.03f));
        const float n = noise.Next();
        const float attack = Ramp(i, 30);
        const float crack = crackHigh.HighPass(crackLow.LowPass(n)) * crackEnv.Next() * attack;
        const float body = thump.Next(thumpPitch.Next()) * thumpEnv.Next() * Ramp(i, 44);
        const float room = roomLow.LowPass(n) * roomEnv.Next() * 0.35f;
        const float click = n * clickEnv.Next() * 0.6f;
        s[i] = 1.1f * crack + 0.9f * body + room + click;
    }
    FadeEdges(s, 0, kTailFade);
    return s;
}

Signal Crash() {
    Signal s(Frames(0.95));
    Noise noise(0xC4A5);
    StateVariable metal;
    metal.Set(3200.0f, 0.55f);
    OnePole crunchHigh(1200.0f), debrisLow(4500.0f);
    Oscillator thud(Wave::Sine);
    Sweep thudPitch{130.0f, 45.0f, 0.04f};
    constexpr float kBurstTimes[] = {0.0f, 0.024f, 0.058f, 0.105f, 0.17f, 0.26f};
    constexpr float kBurstLevels[] = {1.0f, 0.75f, 0.85f, 0.55f, 0.4f, 0.22f};
    constexpr float kPartials[] = {523.0f, 741.0f, 1047.0f, 1379.0f, 1906.0f, 2637.0f};
    float burst = 0.0f;
    int nextBurst = 0;
    float debrisGate = 0.0f;
    Decay ringEnv(0.22f), thudEnv(0.09f), debrisEnv(0.3f);
    const float burstFall = Mathf::Exp(-kSampleTime / 0.035f);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const float t = i * kSampleTime;
        if (nextBurst < 6 && t >= kBurstTimes[nextBurst]) burst += kBurstLevels[nextBurst++];
        burst *= burstFall;
        const float n = noise.Next();
        const float crunch = (metal.Process(n).band * 1.6f + crunchHigh.HighPass(n)) * burst;
        // Clanging sheet metal: inharmonic partials ring-modulated by a low growl.
        float ring = 0.0f;
        for (float f : kPartials) ring += SineTurns(f * t);
        ring *= SineTurns(97.0f * t) * ringEnv.Next() * 0.09f * Ramp(i, 40);
        const float body = thud.Next(thudPitch.Next()) * thudEnv.Next() * 0.8f;
        // Debris: a rattle of noise gated on and off at random, a few dozen times a second.
        if (i % 1200 == 0) debrisGate = noise.Unit() < 0.6f ? noise.Unit() : 0.0f;
        const float debris = debrisLow.LowPass(n) * debrisGate * debrisEnv.Next() * 0.3f;
        s[i] = crunch + ring + body + debris;
    }
    FadeEdges(s, 0, kTailFade * 4);
    return s;
}

Signal Coin() {
    Signal s(Frames(0.45));
    Oscillator square(Wave::Square), sine(Wave::Sine);
    OnePole soften(7000.0f);
    const int switchFrame = Frames(0.075);
    Decay tail(0.14f);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const bool first = i < switchFrame;
        const float f = first ? NoteFrequency(83) : NoteFrequency(88);  // B5, then E6
        // The second note swells from the first one's level in 5 ms: a jump would click.
        const float level = first ? 0.75f * Ramp(i, 88)
                                  : tail.Next() * (0.75f + 0.25f * Ramp(i - switchFrame, 220));
        const float v = 0.55f * square.Next(f, 0.5f) + 0.45f * sine.Next(f * 2.0f);
        s[i] = soften.LowPass(v) * level;
    }
    FadeEdges(s, 0, kTailFade * 2);
    return s;
}

Signal Explosion() {
    Signal s(Frames(2.6));
    Noise noise(0xB00B5);
    StateVariable rumble;
    OnePole crackHigh(2500.0f), brown(60.0f);
    Oscillator sub(Wave::Sine);
    Sweep subPitch{85.0f, 30.0f, 0.3f};
    Decay bodyEnv(0.75f), subEnv(0.55f), blastEnv(0.035f);
    float crackle = 0.0f;
    const float crackleFall = Mathf::Exp(-kSampleTime / 0.004f);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const float t = i * kSampleTime;
        if (i % 32 == 0) rumble.Set(120.0f + 2400.0f * Mathf::Exp2(-t / 0.22f), 0.25f);
        const float n = noise.Next();
        const float low = rumble.Process(n).low + brown.LowPass(n) * 3.0f;
        const float body = low * bodyEnv.Next() * Ramp(i, 180);
        const float boom = sub.Next(subPitch.Next()) * subEnv.Next() * Ramp(i, 90) * 0.9f;
        const float blast = crackHigh.HighPass(n) * blastEnv.Next() * 0.8f;
        // Burning debris: sparse pops that thin out over the first second.
        if (noise.Unit() < 0.0016f * Mathf::Exp(-t / 0.5f)) crackle = 0.3f + 0.5f * noise.Unit();
        crackle *= crackleFall;
        const float pop = crackHigh.HighPass(noise.Next()) * crackle;
        s[i] = body + boom + blast + pop;
    }
    FadeEdges(s, 0, kTailFade * 10);
    return s;
}

Signal BombTick() {
    Signal s(Frames(0.12));
    Noise noise(0x71C);
    OnePole clickHigh(3000.0f);
    Decay toneEnv(0.022f), clickEnv(0.0018f);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const float t = i * kSampleTime;
        const float tone =
            (SineTurns(2000.0f * t) + 0.4f * SineTurns(3000.0f * t)) * toneEnv.Next() * Ramp(i, 44);
        const float click = clickHigh.HighPass(noise.Next()) * clickEnv.Next();
        s[i] = 0.7f * tone + click;
    }
    FadeEdges(s, 0, kTailFade / 2);
    return s;
}

Signal EngineHum() {
    // Two seconds at 50 Hz: every component below makes a whole number of cycles in the loop.
    const int n = Frames(2.0);
    Signal s(n), hiss(n);
    Noise noise(0xE461);
    for (int i = 0; i < n; ++i) {
        s[i] = 0.7f * LoopSaw(i, 50.0) + 0.5f * LoopSine(i, 25.0) + 0.25f * LoopSaw(i, 100.5);
        hiss[i] = noise.Next();
    }
    StateVariable tone;
    tone.Set(380.0f, 0.3f);
    FilterCircular(s, [&tone](float x) { return tone.Process(x).low; });
    OnePole hissLow(700.0f);
    FilterCircular(hiss, [&hissLow](float x) { return hissLow.LowPass(x); });
    for (int i = 0; i < n; ++i) {
        // Cylinder firing pulses at 25 Hz and a slow one-hertz sway in the load.
        const float firing = 1.0f + 0.22f * LoopSine(i, 25.0);
        const float sway = 1.0f + 0.08f * LoopSine(i, 1.0);
        s[i] = (s[i] + 0.6f * hiss[i]) * firing * sway;
    }
    return s;
}

Signal Purchase() {
    Signal s(Frames(1.2));
    Noise noise(0xCA54);
    StateVariable drawer;
    drawer.Set(1800.0f, 0.5f);
    Oscillator latch(Wave::Square);
    Decay kaEnv(0.012f);
    // Two bells a fifth apart, struck one after the other: FM with an inharmonic ratio rings
    // like a register's bell.
    struct Bell {
        float start, carrier;
    };
    constexpr Bell kBells[] = {{0.06f, 1568.0f}, {0.15f, 2093.0f}};
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const float t = i * kSampleTime;
        const float ka = kaEnv.Next();
        float v = (drawer.Process(noise.Next()).band * 1.5f + 0.3f * latch.Next(220.0f)) * ka;
        for (const Bell& b : kBells) {
            const float u = t - b.start;
            if (u < 0.0f) continue;
            // The strike is bright and mellows quickly into a purer ring.
            const float index = 0.25f + 2.2f * Mathf::Exp(-u / 0.08f);
            const float mod = SineTurns(b.carrier * 3.5f * u) * index / kTwoPi;
            const float env = Mathf::Exp(-u / 0.32f) * std::min(u / 0.001f, 1.0f);
            v += (SineTurns(b.carrier * u + mod) + 0.25f * SineTurns(b.carrier * 2.76f * u)) * env *
                 0.5f;
        }
        s[i] = v;
    }
    FadeEdges(s, 0, kTailFade * 8);
    return s;
}

Signal ButtonClick() {
    Signal s(Frames(0.07));
    Noise noise(0xB7);
    OnePole tickLow(3500.0f);
    Oscillator tone(Wave::Sine);
    Sweep pitch{1400.0f, 700.0f, 0.01f};
    Decay toneEnv(0.012f), tickEnv(0.002f);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        s[i] = tone.Next(pitch.Next()) * toneEnv.Next() * Ramp(i, 44) +
               0.5f * tickLow.LowPass(noise.Next()) * tickEnv.Next();
    }
    FadeEdges(s, 0, kTailFade / 2);
    return s;
}

Signal Hit() {
    Signal s(Frames(0.11));
    Noise noise(0x417);
    StateVariable snap;
    snap.Set(3800.0f, 0.6f);
    Oscillator knock(Wave::Triangle);
    Sweep knockPitch{900.0f, 420.0f, 0.012f};
    Decay snapEnv(0.012f), knockEnv(0.028f), pingEnv(0.035f);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const float t = i * kSampleTime;
        const float snapped = snap.Process(noise.Next()).band * snapEnv.Next() * 1.4f;
        const float body = knock.Next(knockPitch.Next()) * knockEnv.Next() * 0.7f;
        // A metallic glint on top, so a hit reads over the gun's own report.
        const float ping =
            (SineTurns(2650.0f * t) + 0.5f * SineTurns(4120.0f * t)) * pingEnv.Next() * 0.35f;
        s[i] = (snapped + body + ping) * Ramp(i, 22);
    }
    FadeEdges(s, 0, kTailFade);
    return s;
}

Signal Blast() {
    Signal s(Frames(1.1));
    Noise noise(0xB1A57);
    StateVariable roar;
    OnePole crackHigh(1800.0f);
    Oscillator sub(Wave::Sine);
    Sweep subPitch{120.0f, 38.0f, 0.09f};
    Decay roarEnv(0.22f), subEnv(0.2f), crackEnv(0.02f);
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const float t = i * kSampleTime;
        if (i % 32 == 0) roar.Set(180.0f + 3200.0f * std::exp2(-t / 0.06f), 0.3f);
        const float n = noise.Next();
        const float body = roar.Process(n).low * roarEnv.Next() * 1.6f * Ramp(i, 60);
        const float boom = sub.Next(subPitch.Next()) * subEnv.Next() * Ramp(i, 80);
        const float crack = crackHigh.HighPass(n) * crackEnv.Next() * 0.9f;
        s[i] = SoftClip(1.4f * (body + boom + crack));
    }
    FadeEdges(s, 0, kTailFade * 8);
    return s;
}

Signal LowHealth() {
    // Beeps at the start, a rest after: looping it paces a warning about once a second.
    Signal s(Frames(0.95));
    Oscillator tone(Wave::Square);
    OnePole soften(2400.0f);
    constexpr float kBeeps[] = {0.0f, 0.16f};
    constexpr float kBeepLength = 0.1f;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const float t = i * kSampleTime;
        float level = 0.0f;
        for (float start : kBeeps) {
            const float u = t - start;
            if (u < 0.0f || u > kBeepLength) continue;
            // A soft rise and fall for each beep: a square wave cut short would click.
            level = std::min({u / 0.008f, (kBeepLength - u) / 0.02f, 1.0f});
        }
        s[i] = soften.LowPass(tone.Next(NoteFrequency(76), 0.35f)) * level;  // E5
    }
    FadeEdges(s, 0, kTailFade);
    return s;
}

Signal BossWarning() {
    Signal s(Frames(1.9));
    Oscillator horn(Wave::Saw), under(Wave::Square);
    StateVariable throat;
    throat.Set(1400.0f, 0.45f);
    constexpr float kWhoop = 0.55f;  // each whoop rises, then the next starts low again
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        const float t = i * kSampleTime;
        const float u = std::fmod(t, kWhoop) / kWhoop;
        const float f = 330.0f + 420.0f * u * (2.0f - u);  // a rise that slows near its top
        const float env = std::min({u / 0.05f, (1.0f - u) / 0.12f, 1.0f});
        const float v = horn.Next(f) + 0.5f * under.Next(f * 0.5f, 0.4f);
        s[i] = throat.Process(v).low * env;
    }
    FadeEdges(s, 0, kTailFade * 2);
    return s;
}

namespace {

// Notes of a sting: MIDI note, start and length in seconds.
struct StingNote {
    float note, start, length;
};

// A plucked-and-held tone per note: a bright pulse wave mellowed by a closing filter.
Signal PlayNotes(std::span<const StingNote> notes, double seconds, float bend, float cutoff) {
    Signal s(Frames(seconds));
    for (const StingNote& n : notes) {
        Oscillator osc(Wave::Saw), sub(Wave::Square);
        OnePole tone(cutoff);
        const int first = Frames(n.start);
        const int count = std::min(Frames(n.length), static_cast<int>(s.size()) - first);
        for (int k = 0; k < count; ++k) {
            const float u = k * kSampleTime;
            const float f = NoteFrequency(n.note) * Cents(bend * u / n.length);
            const float env = std::min(u / 0.01f, 1.0f) * Mathf::Exp(-u / (n.length * 0.6f)) *
                              std::min((n.length - u) / 0.05f, 1.0f);
            const float v = osc.Next(f) + 0.6f * sub.Next(f * 0.5f, 0.5f);
            s[static_cast<std::size_t>(first + k)] += tone.LowPass(v) * env * 0.4f;
        }
    }
    FadeEdges(s, 0, kTailFade * 4);
    return s;
}

}  // namespace

Signal WinSting() {
    // C5 E5 G5 up to C6, then the chord held under the top note.
    constexpr StingNote kNotes[] = {{72, 0.0f, 0.2f}, {76, 0.1f, 0.2f}, {79, 0.2f, 0.2f},
                                    {84, 0.3f, 1.2f}, {72, 0.3f, 1.2f}, {76, 0.3f, 1.2f},
                                    {79, 0.3f, 1.2f}, {60, 0.3f, 1.2f}};
    return PlayNotes(kNotes, 1.6, 0.0f, 4200.0f);
}

Signal LossSting() {
    // G4, F#4, F4, then a long E4 that sags: the classic let-down, low and dark.
    constexpr StingNote kNotes[] = {
        {67, 0.0f, 0.3f}, {66, 0.3f, 0.3f}, {65, 0.6f, 0.3f}, {64, 0.9f, 0.8f}, {52, 0.9f, 0.8f}};
    return PlayNotes(kNotes, 1.8, -60.0f, 1600.0f);
}

std::vector<std::shared_ptr<AudioClip>> SynthesizeEffects() {
    // Peak levels set the effects' loudness relative to each other: a button click should not
    // be as loud as an explosion.
    std::vector<std::shared_ptr<AudioClip>> clips;
    clips.push_back(MakeClip("gunshot", Gunshot(), 0.85f));
    clips.push_back(MakeClip("crash", Crash(), 0.9f));
    clips.push_back(MakeClip("coin", Coin(), 0.6f));
    clips.push_back(MakeClip("explosion", Explosion(), 0.95f));
    clips.push_back(MakeClip("bomb_tick", BombTick(), 0.55f));
    clips.push_back(MakeClip("engine_hum", EngineHum(), 0.3f));  // always on: under the rest
    clips.push_back(MakeClip("purchase", Purchase(), 0.7f));
    clips.push_back(MakeClip("button", ButtonClick(), 0.4f));
    clips.push_back(MakeClip("hit", Hit(), 0.5f));
    clips.push_back(MakeClip("blast", Blast(), 0.85f));
    clips.push_back(MakeClip("low_health", LowHealth(), 0.45f));
    clips.push_back(MakeClip("boss_warning", BossWarning(), 0.7f));
    clips.push_back(MakeClip("win_sting", WinSting(), 0.7f));
    clips.push_back(MakeClip("loss_sting", LossSting(), 0.65f));
    return clips;
}

}  // namespace lf::synth

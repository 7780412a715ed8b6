// The synthesiser's building blocks and the sequencer's reading of song text.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/music.h"
#include "engine/audio/sequencer.h"
#include "engine/audio/synth.h"

namespace lf::synth {
namespace {

// Upward zero crossings in a signal: one per cycle of a periodic wave.
int Cycles(const Signal& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    return n;
}

TEST(SynthNoise, SameSeedSameSequenceAndWithinRange) {
    Noise a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
}

TEST(SynthOscillator, EveryWaveRunsAtItsFrequencyAndStaysBounded) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        Oscillator osc(wave, 0.25f);  // start off zero so the first crossing is counted once
        Signal s(kSampleRate);
        for (float& v : s) v = osc.Next(441.0f);
        EXPECT_NEAR(Cycles(s), 441, 1) << static_cast<int>(wave);
        EXPECT_LE(Peak(s), 1.2f) << static_cast<int>(wave);  // polyBLEP may overshoot slightly
    }
}

TEST(SynthSine, TableMatchesTheLibraryForAnyPhase) {
    for (float phase : {-3.3f, -0.25f, 0.0f, 0.1f, 0.5f, 0.77f, 12.125f, 100.3f}) {
        EXPECT_NEAR(SineTurns(phase), std::sin(2.0 * 3.14159265358979 * phase), 1e-4) << phase;
    }
}

TEST(SynthEnvelope, SteppedCurveFollowsTheClosedForm) {
    const Adsr shape{0.01f, 0.1f, 0.5f, 0.2f};
    for (float gate : {0.005f, 0.3f}) {  // released during the attack, and after the decay
        Envelope env(shape, gate);
        EXPECT_EQ(env.frames(), Frames(gate) + Frames(shape.release));
        for (int i = 0; i < env.frames(); ++i) {
            const float stepped = env.Next();
            ASSERT_NEAR(stepped, shape.Level(i * kSampleTime, gate), 0.01f) << gate << " " << i;
        }
        EXPECT_EQ(env.Next(), 0.0f);
    }
    EXPECT_NEAR(shape.Level(0.25f, 0.3f), 0.5f, 1e-3f);  // settled on the sustain level
}

TEST(SynthFilters, LowPassKeepsBassAndHighPassRemovesIt) {
    const auto gainAt = [](float hz, bool high) {
        OnePole f(1000.0f);
        Signal s(kSampleRate / 2);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const float x = SineTurns(hz * i * kSampleTime);
            s[i] = high ? f.HighPass(x) : f.LowPass(x);
        }
        return Rms(std::span(s).subspan(s.size() / 2)) / std::sqrt(0.5f);
    };
    EXPECT_GT(gainAt(50.0f, false), 0.95f);
    EXPECT_LT(gainAt(10000.0f, false), 0.15f);
    EXPECT_LT(gainAt(50.0f, true), 0.1f);
    EXPECT_GT(gainAt(10000.0f, true), 0.9f);

    StateVariable svf;
    svf.Set(500.0f, 0.0f);
    float last = 1.0f;
    for (int i = 0; i < 4410; ++i) last = svf.Process(1.0f).low;  // a step settles at its level
    EXPECT_NEAR(last, 1.0f, 1e-3f);
}

TEST(SynthSweep, SteppedSweepMatchesItsCurve) {
    Sweep sweep(200.0f, 50.0f, 0.01f);
    for (int i = 0; i < 2000; ++i) ASSERT_NEAR(sweep.Next(), sweep.At(i * kSampleTime), 0.05f);
    EXPECT_NEAR(sweep.At(0.01f), 125.0f, 1e-3f);  // half of the distance after one half-life
}

TEST(SynthCents, SeriesMatchesExactRatioWithinTwoSemitones) {
    for (float cents = -200.0f; cents <= 200.0f; cents += 7.0f) {
        EXPECT_NEAR(Cents(cents), std::exp2(cents / 1200.0f), 1e-6f) << cents;
    }
}

TEST(SynthPcm, NormalisedPeakAndLimiterNeverReachFullScale) {
    const Signal s = {0.0f, 0.5f, -2.0f, 1.0f};
    const auto pcm = ToPcmNormalised(s, 0.5f);
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 4096, -16384, 8192}));

    std::vector<float> left = {0.1f, 0.6f, 5.0f, -100.0f}, right = {-0.1f, 0.0f, 0.9f, 1e6f};
    std::vector<std::int16_t> out(8);
    LimitToPcm(left.data(), right.data(), 4, 1.0f, out.data());
    EXPECT_EQ(out[0], 3277);  // below the knee: untouched
    EXPECT_EQ(out[1], -3277);
    EXPECT_EQ(out[2], 19660);  // at the knee
    EXPECT_EQ(out[3], 0);
    for (std::int16_t v : out) EXPECT_LT(std::abs(v), 32767 * 0.98);
    EXPECT_LT(out[4], 32767 * 0.98);
    EXPECT_GT(out[4], out[5]);  // louder stays louder
}

TEST(SequencerText, NoteNames) {
    struct Case {
        const char* token;
        int midi;
    };
    for (const Case& c : {Case{"C4", 60}, Case{"A4", 69}, Case{"F#5", 78}, Case{"Bb3", 58},
                          Case{"G#4", 68}, Case{"C10", 132}, Case{"H4", -1}, Case{"C", -1},
                          Case{"C#", -1}, Case{"Cx4", -1}, Case{"-", -1}}) {
        EXPECT_EQ(ParseNoteName(c.token), c.midi) << c.token;
    }
}

TEST(SequencerText, ProblemsNameTheSectionLineAndToken) {
    Song song;
    song.sections = {
        {1,
         {"Am", "Hm", "Cmaj9"},
         {{Instrument::Kick, "x...x...x...x..."}, {Instrument::Snare, "x...q...x..."}},
         {{Role::Melody, Instrument::Bell, "A4 - . C5 - - - . E5 - - - . . . Z9"},
          {Role::Bass, Instrument::SynthBass, "r o f t b - . r o f t b - . r q"}}},
    };
    const std::vector<std::string> problems = SongProblems(song);
    const std::vector<std::string> expected = {
        "section 1: chord \"Hm\"",
        "section 1: chord \"Cmaj9\"",
        "section 1, drum line 2: 12 steps, not whole bars",
        "section 1, drum line 2: unknown step 'q'",
        "section 1, part 1: token \"Z9\"",
        "section 1, part 2: token \"q\"",
    };
    EXPECT_EQ(problems, expected);
}

TEST(SequencerText, TheGamesSongsPlayAsWritten) {
    for (const Song& song : {CitySong(), DesertSong(), JungleSong()}) {
        EXPECT_EQ(SongProblems(song), std::vector<std::string>{});
    }
}

TEST(Sequencer, NotesLandOnTheirStepsAtTheSongsTempo) {
    // One bar at 120 bpm: a step is 5512.5 frames. A woodblock on steps 0 and 8 only.
    Song song;
    song.bpm = 120.0;
    song.tailSeconds = 0.5f;
    song.gain = 1.0f;
    song.sections = {{1, {"C"}, {{Instrument::Woodblock, "x.......x......."}}, {}}};
    const auto pcm = RenderSong(song);
    ASSERT_EQ(pcm.size(), SongFrames(song) * 2);
    EXPECT_EQ(SongFrames(song), static_cast<std::size_t>(88200 + 22050));
    const auto onset = [&](std::size_t from) {
        for (std::size_t f = from; f < pcm.size() / 2; ++f)
            if (std::abs(pcm[2 * f]) > 200) return f;
        return pcm.size();
    };
    const std::size_t first = onset(0);
    EXPECT_LT(first, 100u);
    EXPECT_EQ(onset(first + 5000), first + 44100);
}

// The pitch a part plays, measured from a rendered bar: the chord, the role's voicing and the
// transpose all have to be read right for the marimba to land on the expected note.
TEST(Sequencer, PartsFollowTheChordUnderThem) {
    struct Case {
        Role role;
        const char* token;
        const char* chord;
        int transpose;
        int midi;
    };
    for (const Case c : {
             Case{Role::Arpeggio, "0", "A", 0, 61},     // C#4: the lowest tone from C4 up
             Case{Role::Arpeggio, "2", "Am", 0, 69},    // A4
             Case{Role::Arpeggio, "3", "Am", 0, 72},    // past the last tone: C5
             Case{Role::Arpeggio, "1", "Dm7", 12, 74},  // D5: C4 D4 F4 A4, an octave up
             Case{Role::Bass, "r", "Bb", 12, 58},       // Bb3
             Case{Role::Bass, "f", "F#m", 12, 61},      // C#4
             Case{Role::Bass, "t", "Em", 24, 67},       // G4
             Case{Role::Melody, "G#4", "C", 0, 68},
         }) {
        Song song;
        song.bpm = 60.0;  // a step is a quarter of a second
        song.gain = 1.0f;
        song.tailSeconds = 0.0f;
        const std::string pattern = std::string(c.token) + " - - - . . . . . . . . . . . .";
        const Part part{.role = c.role,
                        .instrument = Instrument::Marimba,
                        .pattern = pattern,
                        .transpose = c.transpose};
        song.sections = {{.bars = 1, .chords = {c.chord}, .parts = {part}}};
        const auto pcm = RenderSong(song);
        int crossings = 0;
        const std::size_t from = 4410, to = 4410 * 5;  // 0.1 s to 0.5 s, after the mallet
        for (std::size_t f = from + 1; f < to; ++f)
            crossings += (pcm[2 * (f - 1)] < 0 && pcm[2 * f] >= 0) ? 1 : 0;
        const double expected = 440.0 * std::exp2((c.midi - 69) / 12.0) * 0.4;
        EXPECT_NEAR(crossings, expected, 2.0) << c.token << " over " << c.chord;
    }
}

}  // namespace
}  // namespace lf::synth

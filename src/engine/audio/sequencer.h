#pragma once
// A small step sequencer that turns a written-out song into a stereo signal.
//
// Time runs in sixteenth-note steps, sixteen to a bar. Patterns are text:
//   drums   one character per step: 'X' accent, 'x' hit, 'o' ghost note, '.' rest;
//           spaces are ignored, so "x...x...x...x..." reads as one bar.
//   parts   one whitespace-separated token per step; '-' holds the previous note, '.' rests.
//           Melody tokens are note names ("A4", "F#5", "Bb3"). Bass tokens follow the bar's
//           chord: 'r' root, 'o' root an octave up, 'f' fifth, 't' third, 'b' the fifth below.
//           Arpeggio tokens are digits indexing the chord's tones upward (0 = lowest, and past
//           the last tone they continue an octave higher). Chord tokens 'x' strike the chord.
// A pattern shorter than its section repeats; a longer one is cut off at the section's end.
// Chords are given one per bar ("Am", "F", "C7", "Bbmaj7", "Dm7", "Esus4") and repeat likewise.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/instruments.h"
#include "engine/audio/synth.h"

namespace lf::synth {

struct DrumLine {
    Instrument instrument;
    std::string_view pattern;
    float gain = 1.0f;
    float pan = 0.0f;
    int pitch = 60;  // for tuned drums (congas, toms, doum)
};

enum class Role : std::uint8_t { Melody, Bass, Arpeggio, Chords };

struct Part {
    Role role;
    Instrument instrument;
    std::string_view pattern;
    float gain = 1.0f;
    float pan = 0.0f;
    int transpose = 0;    // semitones added to every note
    bool echo = false;    // ping-pong echo at a dotted eighth
    bool ducked = false;  // pumps under the kick in sections that duck
    float spread = 0.0f;  // chords: the voices fan out across the stereo field by this much
};

struct Section {
    int bars = 4;
    std::vector<std::string_view> chords{};
    std::vector<DrumLine> drums{};
    std::vector<Part> parts{};
    bool cymbal = false;  // a crash cymbal on the first beat
    float duck = 0.0f;    // depth of the pumping on ducked parts, 0 (none) .. 1
};

struct Song {
    double bpm = 120.0;
    float swing = 0.0f;  // delay of every second sixteenth, as a share of a step
    float tailSeconds = 2.0f;
    // Master level before the limiter. Fixed per song rather than measured, so the song can be
    // converted to PCM bar by bar while it renders.
    float gain = 0.4f;
    std::vector<Section> sections;
};

// Total bars and the song's length in frames, tail included.
int SongBars(const Song& song);
std::size_t SongFrames(const Song& song);

namespace detail {
class Renderer;
}

// Renders a song to interleaved stereo 16-bit PCM, SongFrames(song) frames long, a bar at a time
// if wanted, so the work can be spread over frames. The mix lives in a few seconds of ring
// buffer that is converted as each bar completes, so the working set stays small however long
// the song is. The result does not depend on how the work was divided.
class SongRenderer {
  public:
    explicit SongRenderer(Song song);
    ~SongRenderer();
    SongRenderer(const SongRenderer&) = delete;
    SongRenderer& operator=(const SongRenderer&) = delete;

    bool done() const;
    void RenderBars(int bars);
    // Renders whatever is left and hands over the PCM.
    std::vector<std::int16_t> Finish();

  private:
    std::unique_ptr<detail::Renderer> impl_;
};

// All at once.
std::vector<std::int16_t> RenderSong(const Song& song);

// Parses a note name such as "C4", "F#5" or "Bb3" (C4 = 60); returns -1 when it is not one.
int ParseNoteName(std::string_view token);

// What is wrong with a song's text, one message per problem (section, line and token named):
// tokens the sequencer would silently skip, chord names it would misread, patterns that do
// not fill whole bars. Empty for a song that plays as written.
std::vector<std::string> SongProblems(const Song& song);

}  // namespace lf::synth

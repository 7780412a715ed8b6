/*
 * Renders a Song, whose sections hold drum and part patterns written as text, into interleaved
 * 16-bit stereo PCM. The renderer walks the song bar by bar: on a section's first bar it splits
 * the patterns into steps, then it turns the steps into notes under the bar's chord and adds them
 * to a ring buffer. Rendered notes and chords are cached, because patterns repeat them. After a
 * bar is placed, the ring before that bar's start is converted and cleared, so bars must be
 * rendered in song order and the result taken once. SongProblems checks a song's text separately,
 * since rendering itself passes over mistakes silently.
 */
#include "engine/audio/sequencer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <utility>

namespace lf::synth {

namespace {

// A step is a sixteenth note, and a bar is four beats.
constexpr int kStepsPerBar = 16;
constexpr int kStepsPerBeat = 4;
// Where the voicings sit: chords in the octave from G3, arpeggios from C4, bass roots from C2.
constexpr int kChordFloor = 55;
constexpr int kArpFloor = 60;
constexpr int kBassFloor = 36;
// Melodic notes are let go a little before their written end so repeated notes articulate.
constexpr float kLegato = 0.92f;
// The ping-pong echo: three steps late, each repeat on the other side and quieter.
constexpr int kEchoSteps = 3;
// Factors on the part's own gain: a part at 0.5 echoes at 0.15 and then 0.065.
constexpr float kEchoGains[] = {0.3f, 0.13f};
constexpr float kEchoPan = 0.65f;

struct Chord {
    int root = 0;  // pitch class
    std::array<int, 4> intervals{};
    int count = 0;
};

int PitchClass(char letter) {
    constexpr int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return (letter >= 'A' && letter <= 'G') ? kClasses[letter - 'A'] : -1;
}

struct Quality {
    std::string_view suffix;
    std::array<int, 4> intervals;
    int count;
};
// The suffix must match in full, so "m" cannot catch "m7" and the order is free, except that the
// first entry must stay the major triad, which ParseChord falls back on.
constexpr Quality kQualities[] = {
    {"", {0, 4, 7}, 3},       {"m", {0, 3, 7}, 3},        {"7", {0, 4, 7, 10}, 4},
    {"m7", {0, 3, 7, 10}, 4}, {"maj7", {0, 4, 7, 11}, 4}, {"sus4", {0, 5, 7}, 3},
    {"sus2", {0, 2, 7}, 3},   {"dim", {0, 3, 6}, 3},
};

// Splits a chord name into its root's pitch class and its quality (null when unknown).
const Quality* SplitChord(std::string_view name, int& root) {
    root = name.empty() ? -1 : PitchClass(name[0]);
    if (root < 0) return nullptr;
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        // A flat adds 11 rather than subtracting 1, which keeps the value from going negative: Cb
        // gives (0 + 11) % 12 = 11, the same as B.
        root = (root + (name[i] == '#' ? 1 : 11)) % 12;
        ++i;
    }
    for (const Quality& q : kQualities) {
        // For a bare letter such as "A" the rest is empty and matches the major triad.
        if (q.suffix == name.substr(i)) return &q;
    }
    return nullptr;
}

bool IsChordName(std::string_view name) {
    int root = 0;
    return SplitChord(name, root) != nullptr;
}

// A name the parser does not know reads as a C major triad (SongProblems reports it).
Chord ParseChord(std::string_view name) {
    int root = 0;
    const Quality* q = SplitChord(name, root);
    if (!q) return {0, kQualities[0].intervals, kQualities[0].count};
    return {root, q->intervals, q->count};
}

// The chord's tones placed in the octave starting at floor, lowest first.
std::array<int, 4> Voice(const Chord& c, int floor, int& count) {
    std::array<int, 4> notes{};
    count = c.count;
    for (int i = 0; i < c.count; ++i) {
        const int pc = (c.root + c.intervals[i]) % 12;
        // The remainder of a negative number is negative in C++, hence the second +12 and %12. C
        // major from 55 has classes 0, 4 and 7, which land on 60, 64 and 55; sorted, that is 55,
        // 60, 64, an inversion with G at the bottom.
        notes[i] = floor + ((pc - floor) % 12 + 12) % 12;
    }
    // Insertion sort: at most four notes (and std::sort trips a false bounds warning here).
    for (int i = 1; i < count; ++i) {
        // The order matters to the callers: arpeggio digits count upwards from the lowest tone,
        // and ChordNote fans the voices from left to right.
        for (int j = i; j > 0 && notes[j] < notes[j - 1]; --j) std::swap(notes[j], notes[j - 1]);
    }
    return notes;
}

// The tokens are views into the pattern, so its text must outlive them.
std::vector<std::string_view> Tokens(std::string_view pattern) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < pattern.size()) {
        while (i < pattern.size() && pattern[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < pattern.size() && pattern[i] != ' ') ++i;
        if (i > start) tokens.push_back(pattern.substr(start, i - start));
    }
    return tokens;
}

// One character is one step here, unlike the space-separated tokens of the parts; spaces just
// group the steps for the eye.
std::vector<char> DrumSteps(std::string_view pattern) {
    std::vector<char> steps;
    for (char ch : pattern) {
        if (ch != ' ') steps.push_back(ch);
    }
    return steps;
}

// A rest and an unknown character both give 0 and stay silent; SongProblems is what tells them
// apart.
float DrumVelocity(char ch) {
    switch (ch) {
        case 'X':
            return 1.0f;
        case 'x':
            return 0.7f;
        case 'o':
            return 0.35f;
        default:
            return 0.0f;
    }
}

bool IsHold(std::string_view token) {
    return token == "-";
}
bool IsRest(std::string_view token) {
    return token == ".";
}

// The part of the mix that is still being written: a ring of a few seconds, addressed by the
// song's absolute frame. Everything before the bar being rendered is final, so it is converted
// to PCM and the ring space reused.
class MixRing {
  public:
    // Longer than the longest note plus its echoes, measured from the start of its bar.
    static constexpr std::size_t kCapacity = std::size_t{1} << 19;  // 11.9 s

    // The PCM grows as bars complete, so memory is taken (and touched) only as it is made.
    MixRing(std::size_t totalFrames, float gain) : total_(totalFrames), gain_(gain) {
        ring_.Resize(kCapacity);
        pcm_.reserve(totalFrames * 2);
    }

    // Adds a note (mono: the same span twice) at an absolute frame; duckDepth > 0 pumps it
    // against the beat. Anything beyond the song's end or the ring's reach is dropped.
    void Add(std::span<const float> left, std::span<const float> right, std::size_t frame, Pan pan,
             float duckDepth, const std::vector<float>& duckShape, double beatFrames) {
        // Frames before flushed_ are already PCM, and their ring space now stands for later
        // frames, so a note starting there must not be mixed in.
        if (frame < flushed_ || frame >= total_) return;
        const std::size_t length = std::min(left.size(), right.size());
        const std::size_t end = std::min({frame + length, total_, flushed_ + kCapacity});
        std::size_t done = 0;
        while (frame + done < end) {
            const std::size_t at = (frame + done) % kCapacity;
            // A note that crosses the ring's end is mixed in two pieces. With 1000 samples at
            // frame 524000, 288 go in up to 524288 and the other 712 start again at index 0.
            const std::size_t count = std::min(end - frame - done, kCapacity - at);
            const auto l = left.subspan(done, count), r = right.subspan(done, count);
            if (duckDepth > 0.0f) {
                // The absolute frame goes along with the ring index, so the pump keeps its phase
                // when a note wraps.
                MixDucked(l, r, at, frame + done, pan, duckDepth, duckShape, beatFrames);
            } else {
                MixInto(ring_, l, r, at, pan);
            }
            done += count;
        }
    }

    // Converts every frame before upTo to PCM and clears its ring space.
    void Flush(std::size_t upTo) {
        upTo = std::min(upTo, total_);
        while (flushed_ < upTo) {
            const std::size_t at = flushed_ % kCapacity;
            const std::size_t count = std::min(upTo - flushed_, kCapacity - at);
            float* left = ring_.left.data() + at;
            float* right = ring_.right.data() + at;
            // Two samples per frame, left and right.
            pcm_.resize(2 * (flushed_ + count));
            LimitToPcm(left, right, count, gain_, pcm_.data() + 2 * flushed_);
            // Add sums onto what the ring holds, so a stretch left uncleared would sound again
            // kCapacity frames later.
            std::fill(left, left + count, 0.0f);
            std::fill(right, right + count, 0.0f);
            flushed_ += count;
        }
    }

    // Flushes up to the song's end, tail included, and moves the PCM out, so it serves for one
    // call.
    std::vector<std::int16_t> Finish() {
        Flush(total_);
        return std::move(pcm_);
    }

  private:
    // The pumping of a track compressed against its kick drum: the level dips on every beat and
    // swells back. The curve's phase comes from the absolute frame.
    void MixDucked(std::span<const float> inLeft, std::span<const float> inRight, std::size_t at,
                   std::size_t frame, Pan pan, float depth, const std::vector<float>& shape,
                   double beatFrames) {
        // A beat is rarely a whole number of frames: 20671.875 at 128 bpm, against a curve of
        // 20672 entries. Taking the phase from the exact length at the start of a note keeps
        // rounding from piling up over the song; within the note the curve simply wraps.
        std::size_t pos =
            static_cast<std::size_t>(std::fmod(static_cast<double>(frame), beatFrames));
        float* left = ring_.left.data() + at;
        float* right = ring_.right.data() + at;
        for (std::size_t i = 0; i < inLeft.size(); ++i) {
            if (pos >= shape.size()) pos = 0;
            // With depth 0.5 the gain is 0.5 on the beat, 0.875 where the curve has fallen to
            // 0.25, and 1 once it reaches 0.
            const float g = 1.0f - depth * shape[pos++];
            left[i] += inLeft[i] * pan.left * g;
            right[i] += inRight[i] * pan.right * g;
        }
    }

    std::size_t total_;
    float gain_;
    StereoSignal ring_;
    std::vector<std::int16_t> pcm_;
    // Frames before this one are in pcm_; the ring stands for the kCapacity frames from here on.
    std::size_t flushed_ = 0;
};

}  // namespace

namespace detail {

class Renderer {
  public:
    explicit Renderer(Song song)
        : song_(std::move(song)),
          stepFrames_(kSampleRate * 60.0 / song_.bpm / kStepsPerBeat),
          mix_(SongFrames(song_), song_.gain) {
        // How deep the pump is at each frame of a beat: full at the kick, gone after 55%.
        const auto beat = static_cast<std::size_t>(std::lround(stepFrames_ * kStepsPerBeat));
        const double recovery = 0.55 * static_cast<double>(beat);
        duckShape_.resize(beat);
        for (std::size_t i = 0; i < beat; ++i) {
            const float u = static_cast<float>(std::min(static_cast<double>(i) / recovery, 1.0));
            // Squared, so the level comes back fast at first and then eases in: halfway through
            // the recovery a quarter of the dip is left.
            duckShape_[i] = (1.0f - u) * (1.0f - u);
        }
    }

    bool done() const { return sectionIndex_ >= song_.sections.size(); }

    // One bar across all lines; once it is placed, everything before it is final.
    void RenderBar() {
        const Section& section = song_.sections[sectionIndex_];
        // Set before anything else, because ChordAt, SectionSteps, EnterSection and the ducking
        // read the section through this pointer.
        section_ = &section;
        // A section without bars takes up no steps, so sectionStart_ stays put; the call ends
        // without rendering a bar.
        if (section.bars < 1) {
            ++sectionIndex_;
            return;
        }
        if (bar_ == 0) EnterSection();
        // Steps count from the section's start, so patterns and chords begin afresh with each
        // section; sectionStart_ is added only when a frame is needed.
        const int from = bar_ * kStepsPerBar, to = from + kStepsPerBar;
        for (std::size_t i = 0; i < section.drums.size(); ++i) {
            RenderDrums(section.drums[i], drumSteps_[i], from, to);
        }
        for (std::size_t i = 0; i < section.parts.size(); ++i) {
            RenderPart(section.parts[i], partTokens_[i], from, to);
        }
        // This comes after the bar's notes are placed, and stops at the bar's start because they
        // still ring beyond it. While the next bar is placed, flushed_ therefore lies one bar
        // back.
        mix_.Flush(FrameOf(sectionStart_ + from));
        if (++bar_ == section.bars) {
            sectionStart_ += section.bars * kStepsPerBar;
            bar_ = 0;
            ++sectionIndex_;
        }
    }

    std::vector<std::int16_t> Finish() {
        while (!done()) RenderBar();
        return mix_.Finish();
    }

  private:
    using Key = std::tuple<Instrument, int, int>;
    // What decides a chord's sound before part gain and pan. The spread is held in thousandths to
    // compare as an integer, and unused note slots stay 0 so that equal triads have equal keys.
    struct ChordKey {
        Instrument instrument;
        int length;
        int spread;
        std::array<int, 4> notes;
        // Spelled out: the browser build's standard library has no <=> for std::array.
        bool operator<(const ChordKey& o) const {
            return std::tie(instrument, length, spread, notes) <
                   std::tie(o.instrument, o.length, o.spread, o.notes);
        }
    };

    // Worked out from the step number rather than by adding rounded steps, so errors do not build
    // up: at 128 bpm step 64 falls on frame 330750, where 64 rounded steps would reach 330752. Odd
    // steps come late by the swing share of a step. Sections start on multiples of 16, so a step
    // is odd in the song exactly when it is odd in its section.
    std::size_t FrameOf(int step) const {
        const double swing = (step % 2 == 1) ? song_.swing * stepFrames_ : 0.0;
        return static_cast<std::size_t>(std::lround(step * stepFrames_ + swing));
    }

    int SectionSteps() const { return section_->bars * kStepsPerBar; }

    // Renders a note on first use and then serves it from the cache. The gate is the written
    // length times legato: four steps at 140 bpm last 0.429 s, or 0.394 s at 0.92. Map nodes stay
    // in place, so the reference holds while other notes are added.
    const Signal& Note(Instrument instrument, int midi, int lengthSteps, float legato) {
        const Key key{instrument, midi, lengthSteps};
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            const float gate = static_cast<float>(lengthSteps * stepFrames_ / kSampleRate) * legato;
            it = cache_.emplace(key, RenderNote(instrument, midi, gate)).first;
        }
        return it->second;
    }

    // One chord per bar, repeating: with four chords, the section's sixth bar takes the second. A
    // section without chords gets C major.
    Chord ChordAt(int step) const {
        const auto& chords = section_->chords;
        if (chords.empty()) return ParseChord("C");
        const int bar = step / kStepsPerBar;
        return ParseChord(chords[static_cast<std::size_t>(bar) % chords.size()]);
    }

    void Mix(const Signal& note, std::size_t frame, Pan pan, float duck = 0.0f) {
        mix_.Add(note, note, frame, pan, duck, duckShape_, stepFrames_ * kStepsPerBeat);
    }

    // A chord's voices fanned across the stereo field and summed once, then cached: pads strike
    // the same few chords over and over, and one stereo mix is cheaper than four mono ones.
    const StereoSignal& ChordNote(const Part& part, const std::array<int, 4>& notes, int count,
                                  int length) {
        ChordKey key{
            part.instrument, length, static_cast<int>(std::lround(part.spread * 1000)), {}};
        // The transposition is part of the key, while gain and pan are left to the caller, so
        // parts differing just in those share one mix.
        for (int v = 0; v < count; ++v) key.notes[v] = notes[v] + part.transpose;
        auto it = chords_.find(key);
        if (it != chords_.end()) return it->second;
        StereoSignal chord;
        for (int v = 0; v < count; ++v) {
            const Signal& voice = Note(part.instrument, key.notes[v], length, 1.0f);
            // Voices may differ in length, so the mix grows to the longest, padded with silence.
            if (voice.size() > chord.frames()) {
                chord.left.resize(voice.size(), 0.0f);
                chord.right.resize(voice.size(), 0.0f);
            }
            // Three voices at spread 0.6 sit at -0.6, 0 and 0.6, the lowest on the left. A single
            // voice is centred, which also avoids dividing by zero.
            const float pan = count > 1 ? part.spread * (2.0f * v / (count - 1) - 1.0f) : 0.0f;
            MixInto(chord, voice, 0, Pan::Of(pan, 1.0f));
        }
        return chords_.emplace(key, std::move(chord)).first->second;
    }

    // Drums have no written length, so their notes are requested with a length of 0 steps; the
    // step counts from the section's start.
    void PlaceDrum(Instrument instrument, int pitch, int step, float gain, float pan) {
        Mix(Note(instrument, pitch, 0, 1.0f), FrameOf(sectionStart_ + step), Pan::Of(pan, gain));
    }

    // Splits the section's patterns once for its bars to share, replacing those of the section
    // before. It must run before the first bar's drums and parts, which index these lists in step
    // with section.drums and section.parts.
    void EnterSection() {
        const Section& section = *section_;
        drumSteps_.clear();
        for (const DrumLine& line : section.drums) drumSteps_.push_back(DrumSteps(line.pattern));
        partTokens_.clear();
        for (const Part& part : section.parts) partTokens_.push_back(Tokens(part.pattern));
        if (section.cymbal) PlaceDrum(Instrument::Cymbal, 60, 0, 0.55f, 0.2f);
    }

    void RenderDrums(const DrumLine& line, const std::vector<char>& steps, int from, int to) {
        // An empty pattern is silent; without this the modulo below would divide by zero.
        if (steps.empty()) return;
        for (int s = from; s < to; ++s) {
            // The pattern loops, so one bar of 16 steps can fill a section of any length.
            const float velocity = DrumVelocity(steps[static_cast<std::size_t>(s) % steps.size()]);
            if (velocity > 0.0f)
                PlaceDrum(line.instrument, line.pitch, s, line.gain * velocity, line.pan);
        }
    }
    // The notes a token starts, given the chord under it; count is 0 for holds and rests.
    int NotesOf(const Part& part, std::string_view token, int step, std::array<int, 4>& notes) {
        if (IsHold(token) || IsRest(token)) return 0;
        if (part.role == Role::Melody) {
            notes[0] = ParseNoteName(token);
            // A name that does not parse is silent, like a rest.
            return notes[0] < 0 ? 0 : 1;
        }
        const Chord chord = ChordAt(step);
        int count = 0;
        if (part.role == Role::Chords) {
            notes = Voice(chord, kChordFloor, count);
            return token == "x" ? count : 0;
        }
        if (part.role == Role::Arpeggio) {
            const auto tones = Voice(chord, kArpFloor, count);
            const int index = token[0] - '0';
            if (index < 0 || index > 9 || count == 0) return 0;
            // Digits beyond the chord's tones climb into the next octave. Over A minor the tones
            // are 60, 64 and 69, so '4' takes the second tone an octave up: 64 + 12 = 76.
            notes[0] = tones[index % count] + 12 * (index / count);
            return 1;
        }
        // Bass roots lie between 36 and 47. For A the root is 45, 'f' gives 52, 'o' 57, and 'b',
        // the fifth from the octave below, 40.
        const int root = kBassFloor + chord.root;
        // The chord's second tone, whatever it is: 3 semitones up for a minor chord, 5 for sus4.
        const int third = chord.count > 1 ? chord.intervals[1] : 4;
        switch (token[0]) {
            case 'r':
                notes[0] = root;
                break;
            case 'o':
                notes[0] = root + 12;
                break;
            case 'f':
                notes[0] = root + 7;
                break;
            case 't':
                notes[0] = root + third;
                break;
            case 'b':
                notes[0] = root - 5;
                break;
            default:
                return 0;
        }
        return 1;
    }

    void RenderPart(const Part& part, const std::vector<std::string_view>& tokens, int from,
                    int to) {
        if (tokens.empty()) return;
        const auto tokenAt = [&](int s) {
            return tokens[static_cast<std::size_t>(s) % tokens.size()];
        };
        for (int s = from; s < to; ++s) {
            std::array<int, 4> notes{};
            const int count = NotesOf(part, tokenAt(s), s, notes);
            if (count == 0) continue;
            // The length is the note's own step plus the holds after it: "A4 - - ." gives 3. It
            // may run past this bar, where the holds start nothing themselves, but not past the
            // section, whose patterns end there. As the pattern loops, a hold at its beginning
            // extends the note at its end.
            int length = 1;
            while (s + length < SectionSteps() && IsHold(tokenAt(s + length))) ++length;
            const std::size_t frame = FrameOf(sectionStart_ + s);
            if (part.role == Role::Chords) {
                // Chords are already stereo, so they skip Place, and with it the echo.
                const StereoSignal& chord = ChordNote(part, notes, count, length);
                mix_.Add(chord.left, chord.right, frame, Pan::Of(part.pan, part.gain),
                         part.ducked ? section_->duck : 0.0f, duckShape_,
                         stepFrames_ * kStepsPerBeat);
            } else {
                Place(part, Note(part.instrument, notes[0] + part.transpose, length, kLegato),
                      frame, part.pan);
            }
        }
    }

    // The note is ducked if the part asks for it, but its echoes are not. The first echo goes to
    // the side opposite the note, or to the right for a centred one, and the next crosses back; at
    // 140 bpm they follow 14175 and 28350 frames later.
    void Place(const Part& part, const Signal& note, std::size_t frame, float pan) {
        Mix(note, frame, Pan::Of(pan, part.gain), part.ducked ? section_->duck : 0.0f);
        if (!part.echo) return;
        const auto delay = static_cast<std::size_t>(std::lround(kEchoSteps * stepFrames_));
        float side = pan > 0.0f ? -kEchoPan : kEchoPan;
        for (float g : kEchoGains) {
            frame += delay;
            Mix(note, frame, Pan::Of(side, part.gain * g));
            side = -side;
        }
    }

    // Must stay declared ahead of stepFrames_ and mix_, which are initialised from it. Members
    // below also point into it, so it must not change while rendering.
    Song song_;
    double stepFrames_;
    MixRing mix_;
    // Keyed by instrument, transposed pitch and length in steps.
    std::map<Key, Signal> cache_;
    std::map<ChordKey, StereoSignal> chords_;
    std::vector<float> duckShape_;
    const Section* section_ = nullptr;
    std::size_t sectionIndex_ = 0;
    int bar_ = 0;           // within the section
    int sectionStart_ = 0;  // the section's first step in the song
    std::vector<std::vector<char>> drumSteps_;
    // Views into the pattern text of song_.
    std::vector<std::vector<std::string_view>> partTokens_;
};

}  // namespace detail

SongRenderer::SongRenderer(Song song)
    : impl_(std::make_unique<detail::Renderer>(std::move(song))) {}
// Defined here because unique_ptr needs the complete Renderer to destroy it.
SongRenderer::~SongRenderer() = default;
bool SongRenderer::done() const {
    return impl_->done();
}
// Lets a caller spread the rendering over several calls; it stops early at the song's end.
void SongRenderer::RenderBars(int bars) {
    for (int i = 0; i < bars && !impl_->done(); ++i) impl_->RenderBar();
}
// Renders the bars that are left first, so it may be called at any point, but the PCM is moved out
// and can be had once.
std::vector<std::int16_t> SongRenderer::Finish() {
    return impl_->Finish();
}

// Reads a letter, an optional # or b, and an octave into a MIDI number, C4 being 60; -1 for
// anything else. The accidental is added without wrapping, so it may cross the octave: Cb4 is 59
// and B#4 is 72. "Bb3" is 12 * 4 + 10 = 58.
int ParseNoteName(std::string_view token) {
    if (token.size() < 2) return -1;
    int pc = PitchClass(token[0]);
    if (pc < 0) return -1;
    std::size_t i = 1;
    if (token[i] == '#' || token[i] == 'b') {
        pc += token[i] == '#' ? 1 : -1;
        ++i;
    }
    // An accidental with no octave after it, such as "C#".
    if (i >= token.size()) return -1;
    int octave = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return -1;
        octave = octave * 10 + (token[i] - '0');
    }
    return 12 * (octave + 1) + pc;
}

int SongBars(const Song& song) {
    int bars = 0;
    for (const Section& s : song.sections) bars += s.bars;
    return bars;
}

// The step length must be computed as in Renderer, which takes its total from here; if the two
// differed, the song's end would be cut or padded. The tail leaves room for the last notes to ring
// out.
std::size_t SongFrames(const Song& song) {
    const double stepFrames = kSampleRate * 60.0 / song.bpm / kStepsPerBeat;
    const auto body =
        static_cast<std::size_t>(std::lround(SongBars(song) * kStepsPerBar * stepFrames));
    return body + static_cast<std::size_t>(Frames(song.tailSeconds));
}

std::vector<std::int16_t> RenderSong(const Song& song) {
    return SongRenderer(song).Finish();
}

namespace {

// Has to accept the same tokens NotesOf plays. It is stricter on length: NotesOf looks at just the
// first character of arpeggio and bass tokens, so "12" would play as '1' but is reported here.
bool TokenValid(Role role, std::string_view token) {
    if (IsHold(token) || IsRest(token)) return true;
    switch (role) {
        case Role::Melody:
            return ParseNoteName(token) >= 0;
        case Role::Chords:
            return token == "x";
        case Role::Arpeggio:
            return token.size() == 1 && token[0] >= '0' && token[0] <= '9';
        case Role::Bass:
            return token.size() == 1 &&
                   std::string_view("roftb").find(token[0]) != std::string_view::npos;
    }
    return false;
}

}  // namespace

// Gathers the problems it finds instead of stopping at the first; an empty list means none.
// Sections, lines and parts are numbered from 1 in the messages.
std::vector<std::string> SongProblems(const Song& song) {
    std::vector<std::string> problems;
    // Written as a negation so that a NaN tempo is caught too.
    if (!(song.bpm > 0.0)) problems.push_back("tempo must be positive");
    for (std::size_t s = 0; s < song.sections.size(); ++s) {
        const Section& section = song.sections[s];
        const std::string where = "section " + std::to_string(s + 1);
        if (section.bars < 1) problems.push_back(where + ": no bars");
        for (std::string_view chord : section.chords) {
            if (!IsChordName(chord))
                problems.push_back(where + ": chord \"" + std::string(chord) + "\"");
        }
        for (std::size_t d = 0; d < section.drums.size(); ++d) {
            const std::string_view pattern = section.drums[d].pattern;
            const std::size_t steps = DrumSteps(pattern).size();
            // Patterns loop by step count, so one of 24 steps would start its second round in the
            // middle of a bar.
            if (steps == 0 || steps % kStepsPerBar != 0) {
                problems.push_back(where + ", drum line " + std::to_string(d + 1) + ": " +
                                   std::to_string(steps) + " steps, not whole bars");
            }
            for (char ch : pattern) {
                // The dot is the one silent step that is allowed, so any other character without a
                // velocity is a mistake.
                if (ch != ' ' && ch != '.' && DrumVelocity(ch) == 0.0f) {
                    problems.push_back(where + ", drum line " + std::to_string(d + 1) +
                                       ": unknown step '" + std::string(1, ch) + "'");
                }
            }
        }
        for (std::size_t p = 0; p < section.parts.size(); ++p) {
            const Part& part = section.parts[p];
            const auto tokens = Tokens(part.pattern);
            const std::string line = where + ", part " + std::to_string(p + 1);
            if (tokens.empty() || tokens.size() % kStepsPerBar != 0) {
                problems.push_back(line + ": " + std::to_string(tokens.size()) +
                                   " steps, not whole bars");
            }
            for (std::string_view token : tokens) {
                if (!TokenValid(part.role, token)) {
                    problems.push_back(line + ": token \"" + std::string(token) + "\"");
                }
            }
        }
    }
    return problems;
}

}  // namespace lf::synth

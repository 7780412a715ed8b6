/*
 * Holds the arrangements of the three songs as data: pattern strings, chord names, gains and pans,
 * gathered into a Song made of sections. Small builders fill in the parts and drum lines, each
 * song function sets them out in playing order, and MusicSong picks a song by name.
 * SynthesizeMusic renders a song whole and wraps it in a clip; SynthesizeMusicTracks does so for
 * every name. Patterns count sixteen steps to a bar. Parts and sections keep views of the text,
 * not copies, so patterns and chord names must be literals or otherwise outlive the Song.
 */
#include "engine/audio/music.h"

#include <algorithm>
#include <iterator>

namespace lf::synth {

namespace {

using I = Instrument;

// Named builders, so a song reads as an arrangement rather than a row of numbers.
Part Melody(Instrument instrument, std::string_view tune, float gain, float pan = 0.0f,
            int transpose = 0, bool echo = true) {
    // Designated initializers must follow the order in which Part declares its members, here and
    // in the builders below. A member left out keeps its default. Echo is on unless the caller
    // turns it off, as the doubled tunes do so that only the leading voice echoes.
    return {.role = Role::Melody,
            .instrument = instrument,
            .pattern = tune,
            .gain = gain,
            .pan = pan,
            .transpose = transpose,
            .echo = echo};
}
// Sets neither pan nor ducking, so a bass line keeps Part's defaults for both.
Part Bass(Instrument instrument, std::string_view pattern, float gain, int transpose = 0) {
    return {.role = Role::Bass,
            .instrument = instrument,
            .pattern = pattern,
            .gain = gain,
            .transpose = transpose};
}
// The pattern is fixed: one stroke on the first step, held for the other fifteen, so a pad sounds
// once a bar and takes its harmony from the section's chords.
Part Chords(Instrument instrument, float gain, float spread, bool ducked) {
    return {.role = Role::Chords,
            .instrument = instrument,
            .pattern = "x - - - - - - - - - - - - - - -",
            .gain = gain,
            .ducked = ducked,
            .spread = spread};
}
// The transposition has no default, so each song states the arpeggio's register; ducking is off
// unless asked for.
Part Arpeggio(Instrument instrument, std::string_view pattern, float gain, float pan, int transpose,
              bool ducked = false) {
    return {.role = Role::Arpeggio,
            .instrument = instrument,
            .pattern = pattern,
            .gain = gain,
            .pan = pan,
            .transpose = transpose,
            .ducked = ducked};
}

// ---- City: driving synth-pop in A minor --------------------------------------------------

constexpr std::string_view kCityKick = "X...x...x...x...";
constexpr std::string_view kCityClap = "....x.......x...";
constexpr std::string_view kCityHats = "o.x.o.x.o.x.o.x.";
// The gaps fall on steps 2, 6, 10 and 14, counting from 0, exactly where kCityOpenHats plays, so
// closed and open hats never strike together. Change the two as a pair.
constexpr std::string_view kCityHatsBusy = "oo.ooo.ooo.ooo.o";
// Halfway between the kicks. The intro borrows this pattern for the closed hat.
constexpr std::string_view kCityOpenHats = "..x...x...x...x.";
// Seven quiet bars, then a roll into the next section.
constexpr std::string_view kCityFill8 =
    "................ ................ ................ ................"
    "................ ................ ................ ....o.o.x.x.XxXx";
// Four bars long, like the two sections that use it, so the roll lands in their last bar and leads
// into the next section.
constexpr std::string_view kCityBuild4 =
    "................ ................ ................ x.x.x.x.xxxxXXXX";

// Bass and arpeggio patterns hold symbols instead of note names, so a single bar serves under
// every chord of a section.
constexpr std::string_view kCityBass = "r - r . o . r . r - r . o . r o";
constexpr std::string_view kCityBassBusy = "r . r r o . r . r . r r o . r .";
constexpr std::string_view kCityArp = "0 1 2 3 2 1 0 1 2 3 4 3 2 1 2 3";
// One note held for the whole bar. Desert's final chord uses it too, so a change here reaches both
// songs.
constexpr std::string_view kHeldBass = "r - - - - - - - - - - - - - - -";

// One line of text is one bar, and each is written for the chord of its bar: Am, F, C, G, twice
// over. The F bar, for example, rests on F4 and A4. Changing the verse chords means revisiting the
// tune.
constexpr std::string_view kCityVerseTune =
    "A4 - - - C5 - - - E5 - D5 - C5 - - - "
    "A4 - - - - - - - . . . . F4 - A4 - "
    "G4 - - - C5 - - - E5 - D5 - C5 - - - "
    "B4 - - - - - - - . . . . D5 - - - "
    "A4 - - - C5 - - - E5 - - - A5 - G5 - "
    "F5 - - - E5 - C5 - - - A4 - C5 - - - "
    "E5 - - - D5 - C5 - - - G4 - C5 - D5 - "
    "D5 - - - - - - - B4 - - - . . . .";

// Follows the eight chorus chords bar by bar. The G#4 in the last bar is the third of the E major
// chord there and would clash with a G or C chord.
constexpr std::string_view kCityChorusTune =
    "C5 - A4 - C5 - F5 - - - E5 - C5 - - - "
    "D5 - B4 - D5 - G5 - - - F5 - E5 - D5 - "
    "E5 - - - - - C5 - A4 - - - B4 - C5 - "
    "A4 - - - - - - - . . . . E5 - G5 - "
    "A5 - - - G5 - F5 - - - E5 - F5 - A5 - "
    "G5 - - - F5 - E5 - - - D5 - B4 - D5 - "
    "E5 - - - - - D5 - C5 - - - G4 - C5 - "
    "B4 - - - - - - - G#4 - - - B4 - - -";

// Four bars over Dm, Em, F and G. The first three open on F5, G5 and A5, climbing with the chords.
constexpr std::string_view kCityBreakdownTune =
    "F5 - - - - - - - E5 - D5 - - - A4 - "
    "G5 - - - - - - - E5 - - - B4 - - - "
    "A5 - - - - - - - G5 - F5 - - - C5 - "
    "D5 - - - - - - - B4 - - - D5 - G5 -";

// The fill's roll sits in its eighth bar, so it is heard in the eight-bar sections, while the
// three-bar outro ends before reaching it. The busy version swaps the plain hats for the
// interlocking pair, panned to opposite sides.
std::vector<DrumLine> CityDrums(bool busy) {
    std::vector<DrumLine> d = {
        {I::Kick, kCityKick, 0.7f},
        {I::Clap, kCityClap, 1.0f, 0.05f},
        {I::Snare, kCityFill8, 0.6f},
    };
    if (busy) {
        d.push_back({I::ClosedHat, kCityHatsBusy, 0.4f, 0.3f});
        d.push_back({I::OpenHat, kCityOpenHats, 0.35f, -0.25f});
    } else {
        d.push_back({I::ClosedHat, kCityHats, 0.45f, 0.3f});
    }
    return d;
}

// Pad and arpeggio are marked as ducked and the bass is not, so the sections' duck amount is aimed
// at these two.
Part CityPad() {
    return Chords(I::SawPad, 0.17f, 0.5f, true);
}
Part CityArp() {
    // Transposed by 12 semitones, an octave up, to sit above the pad.
    return Arpeggio(I::PluckArp, kCityArp, 0.2f, 0.35f, 12, true);
}
Part CityBass(std::string_view pattern, float gain = 0.42f) {
    return Bass(I::SynthBass, pattern, gain);
}

}  // namespace

// Thirty-six bars of four beats at 128 beats a minute last 36 * 4 * 60 / 128 = 67.5 seconds. The
// order of the sections is the order of play.
Song CitySong() {
    Song song;
    song.bpm = 128.0;
    song.gain = 0.54f;
    // Four chords, one to a bar, so they go round twice in the eight-bar verse. The chorus lists
    // eight and goes round once.
    const std::vector<std::string_view> verse = {"Am", "F", "C", "G"};
    const std::vector<std::string_view> chorus = {"F", "G", "Am", "Am", "F", "G", "C", "E"};
    // Shared by both choruses. The last one adds the same tune 12 semitones lower at 0.17, under
    // half the lead's 0.38, and without echo.
    const Part lead = Melody(I::SquareLead, kCityChorusTune, 0.38f);
    // Given to the sections that use CityDrums, where the kick runs through every bar. The intro,
    // the breakdown and the final chord leave ducking at its default.
    constexpr float kPump = 0.55f;
    song.sections = {
        {.bars = 4,  // intro: pads and arpeggio, a snare roll into the verse
         .chords = verse,
         .drums = {{I::ClosedHat, kCityOpenHats, 0.4f, 0.3f}, {I::Snare, kCityBuild4, 0.55f}},
         .parts = {CityPad(), CityArp()}},
        {.bars = 8,  // verse: four on the floor, the bell's tune
         .chords = verse,
         .drums = CityDrums(false),
         .parts = {CityPad(), CityArp(), CityBass(kCityBass),
                   Melody(I::Bell, kCityVerseTune, 0.3f, -0.1f)},
         .cymbal = true,
         .duck = kPump},
        {.bars = 8,  // chorus: the square lead
         .chords = chorus,
         .drums = CityDrums(true),
         .parts = {CityPad(), CityArp(), CityBass(kCityBassBusy), lead},
         .cymbal = true,
         .duck = kPump},
        {.bars = 4,  // breakdown: no kick, the bell over a rising line
         .chords = {"Dm", "Em", "F", "G"},
         .drums = {{I::ClosedHat, kCityHats, 0.35f, 0.3f}, {I::Snare, kCityBuild4, 0.6f}},
         .parts = {CityPad(), CityArp(), CityBass(kHeldBass, 0.4f),
                   Melody(I::Bell, kCityBreakdownTune, 0.28f, 0.1f)}},
        {.bars = 8,  // last chorus: the lead doubled an octave down
         .chords = chorus,
         .drums = CityDrums(true),
         .parts = {CityPad(), CityArp(), CityBass(kCityBassBusy), lead,
                   Melody(I::SquareLead, kCityChorusTune, 0.17f, 0.0f, -12, false)},
         .cymbal = true,
         .duck = kPump},
        {.bars = 3,  // outro
         .chords = {"Am", "F", "G"},
         .drums = CityDrums(false),
         .parts = {CityPad(), CityArp(), CityBass(kCityBass)},
         .duck = kPump},
        {.bars = 1,  // the final chord
         .chords = {"Am"},
         .drums = {{I::Kick, "X...............", 0.7f}},
         .parts = {CityPad(), CityBass(kHeldBass, 0.45f)},
         .cymbal = true},
    };
    return song;
}

namespace {

// ---- Desert: a swung D minor groove --------------------------------------------------------

constexpr std::string_view kDesertKick = "X.....x.x.....x.";
// The backbeat falls on steps 4 and 12, with lighter strokes leading away from it.
constexpr std::string_view kDesertSnare = "....X..o....X.o.";
// Maqsum on the darbuka: doum, tek, tek, doum, tek, with ghost strokes between.
constexpr std::string_view kDesertDoum = "x.......x.......";
// The strong strokes on steps 2, 6 and 12 are the teks of the rhythm, fitted around the doums on 0
// and 8.
constexpr std::string_view kDesertTek = "..xo.ox.....xo.o";
// Keeps the strong strokes on 2, 6 and 12, so the rhythm is still recognisable, and adds one on 14
// with more ghost strokes around them.
constexpr std::string_view kDesertTekBusy = "o.xooox.o.o.xoxo";
constexpr std::string_view kDesertHats = "x.o.x.o.x.o.x.oo";

constexpr std::string_view kDesertBass = "r - . r . . r . f - . r . . o .";
constexpr std::string_view kDesertOud = "0 . 1 2 . 1 0 . 2 . 1 . 3 . 2 1";

// Eight bars over Dm, C, Bb, A, twice. C is natural over the C chord but sharp in bars four and
// eight, where it is the third of A major and pulls back to D minor.
constexpr std::string_view kDesertTheme =
    "D5 - - - E5 - F5 - - - E5 - D5 - C#5 - "
    "E5 - - - - - D5 - C5 - - - . . E5 - "
    "F5 - - - G5 - F5 - E5 - D5 - - - . . "
    "E5 - - - - - - - C#5 - - - E5 - - - "
    "A5 - - - - - G5 - F5 - E5 - F5 - - - "
    "G5 - - - F5 - E5 - - - D5 - E5 - - - "
    "F5 - - - D5 - - - Bb4 - - - D5 - - - "
    "C#5 - - - - - - - E5 - - - A4 - - -";

// Written for the bridge's own chords, Gm, A, Dm, A, not for the cadence used elsewhere.
constexpr std::string_view kDesertBridgeTune =
    "D5 - - - - - Bb4 - G4 - - - - - - - "
    "C#5 - - - - - E5 - A5 - - - - - - - "
    "F5 - - - E5 - D5 - - - A4 - D5 - - - "
    "E5 - - - - - - - C#5 - - - - - - -";

// The tek pattern is the only thing that varies between sections. Doum and tek are tuned to MIDI
// notes 38 and 74, both D, so the hand drum agrees with the key.
std::vector<DrumLine> DesertDrums(std::string_view tek) {
    return {
        {I::Kick, kDesertKick, 0.7f},
        {I::Snare, kDesertSnare, 0.85f, -0.05f},
        {I::Doum, kDesertDoum, 0.55f, -0.2f, 38},
        {I::Tek, tek, 0.45f, 0.3f, 74},
        {I::ClosedHat, kDesertHats, 0.35f, 0.35f},
    };
}

Part DesertPad() {
    return Chords(I::WarmPad, 0.13f, 0.5f, false);
}
Part DesertOud() {
    return Arpeggio(I::Oud, kDesertOud, 0.27f, -0.35f, 0);
}
// The defaults give the full groove; the bridge and the final chord pass sparser lines, slightly
// softer.
Part DesertBass(std::string_view pattern = kDesertBass, float gain = 0.4f) {
    return Bass(I::PluckBass, pattern, gain);
}

}  // namespace

// Thirty-four bars at 110 beats a minute, about 74 seconds. Doubling the theme on the oud replaces
// the oud's arpeggio in that section, so the instrument has one line at a time.
Song DesertSong() {
    Song song;
    song.bpm = 110.0;
    song.gain = 0.49f;
    song.swing = 0.14f;
    const std::vector<std::string_view> cadence = {"Dm", "C", "Bb", "A"};
    const Part theme = Melody(I::ReedLead, kDesertTheme, 0.36f, 0.05f);
    // The same line as in DesertDrums, for the sections that play the hand drum without the kit.
    // Keep the two alike, or the drum changes character between sections.
    const DrumLine doum{I::Doum, kDesertDoum, 0.55f, -0.2f, 38};
    song.sections = {
        {.bars = 4,  // intro: darbuka, oud and pad
         .chords = cadence,
         .drums = {doum,
                   {I::Tek, kDesertTek, 0.45f, 0.3f, 74},
                   {I::ClosedHat, kDesertHats, 0.3f, 0.35f}},
         .parts = {DesertPad(), DesertOud()}},
        {.bars = 8,  // groove: the kit and the bass come in
         .chords = cadence,
         .drums = DesertDrums(kDesertTek),
         .parts = {DesertPad(), DesertOud(), DesertBass()},
         .cymbal = true},
        {.bars = 8,  // theme: the reed
         .chords = cadence,
         .drums = DesertDrums(kDesertTek),
         .parts = {DesertPad(), DesertOud(), DesertBass(), theme},
         .cymbal = true},
        {.bars = 4,  // bridge: lighter, a new line, a roll back in
         .chords = {"Gm", "A", "Dm", "A"},
         .drums = {doum,
                   {I::Tek, kDesertTekBusy, 0.45f, 0.3f, 74},
                   {I::Snare, "................ ................ ................ ....x...x.x.xxxx",
                    0.4f}},
         .parts = {DesertPad(), DesertBass("r - - - - - . r f - - - o - - -", 0.38f),
                   Melody(I::ReedLead, kDesertBridgeTune, 0.34f, -0.05f)}},
        {.bars = 8,  // theme again, the oud doubling the reed an octave down
         .chords = cadence,
         .drums = DesertDrums(kDesertTekBusy),
         .parts = {DesertPad(), DesertBass(), theme,
                   Melody(I::Oud, kDesertTheme, 0.2f, -0.4f, -12, false)},
         .cymbal = true},
        {.bars = 2,  // the final chord
         .chords = {"Dm"},
         .drums = {{I::Doum, "x...............", 0.6f, -0.2f, 38}},
         .parts = {DesertPad(), DesertBass(kHeldBass, 0.38f)},
         .cymbal = true},
    };
    return song;
}

namespace {

// ---- Jungle: percussive E minor at 140 -----------------------------------------------------

constexpr std::string_view kJungleKick = "X..x..x.X..x....";
constexpr std::string_view kJungleClap = "....x.......x...";
constexpr std::string_view kJungleCongaHigh = "..x..x.x..x...x.";
// Steps 0, 6 and 12, none of which the high conga plays, so the two drums answer each other.
constexpr std::string_view kJungleCongaLow = "x.....x.....x...";
constexpr std::string_view kJungleShaker = "xoxoxoxoxoxoxoxo";
constexpr std::string_view kJungleBlock = "..........x.....";
// For three bars low and high toms take turns. In the fourth they alternate more closely up to
// step 12, then strike together on the last four steps to announce the next section.
constexpr std::string_view kJungleTomLow =
    "x..x......x..x.. x..x......x..x.. x..x......x..x.. x..x..x.x.x.xxxx";
constexpr std::string_view kJungleTomHigh =
    "......x.x.....x. ......x.x.....x. ......x.x.....x. ..x..x.x.x.xXxXx";

constexpr std::string_view kJungleBass = "r . . r . . o . . r . r . . f .";
constexpr std::string_view kJungleMarimba = "0 . 2 . 1 . 3 . 2 . 0 . 3 . 1 .";

// Eight bars over Em, D, C, D, twice. The last bar rests for its second half, which leaves the
// flute room to breathe before the section changes.
constexpr std::string_view kJungleTune =
    "B4 - - - D5 - E5 - - - - - D5 - B4 - "
    "A4 - - - - - F#4 - A4 - - - B4 - - - "
    "G4 - - - A4 - B4 - - - E5 - D5 - B4 - "
    "A4 - - - - - - - D5 - - - F#5 - - - "
    "G5 - - - F#5 - E5 - - - D5 - E5 - - - "
    "F#5 - - - E5 - D5 - - - A4 - D5 - - - "
    "E5 - - - D5 - B4 - - - G4 - A4 - B4 - "
    "A4 - - - - - - - . . . . . . . .";

// Only four bars, matching one round of the chords, so it is heard twice in its eight-bar section.
// The rests between the short notes make the calls.
constexpr std::string_view kJungleCallTune =
    "E5 - . E5 . G5 . E5 - . D5 . B4 - - . "
    "D5 - . D5 . F#5 . D5 - . A4 . B4 - - . "
    "C5 - . E5 . G5 . E5 - . D5 . C5 - B4 - "
    "A4 - - - - - . . F#4 - - - A4 - - -";

// The hand percussion without kick or clap. It stands alone in the intro, gains toms in the break
// and is the base of JungleDrums; each call returns a fresh list, so callers may add to it freely.
std::vector<DrumLine> JungleHands() {
    return {
        {I::Conga, kJungleCongaHigh, 0.45f, 0.35f, 64},
        {I::Conga, kJungleCongaLow, 0.45f, -0.3f, 57},
        {I::Shaker, kJungleShaker, 0.3f, 0.45f},
        {I::Woodblock, kJungleBlock, 0.4f, -0.45f, 84},
    };
}

std::vector<DrumLine> JungleDrums() {
    std::vector<DrumLine> d = JungleHands();
    d.push_back({I::Kick, kJungleKick, 0.7f});
    d.push_back({I::Clap, kJungleClap, 0.85f, -0.05f});
    return d;
}

Part JunglePad() {
    return Chords(I::WarmPad, 0.09f, 0.6f, false);
}
// From middle C up: an octave below the flute, so the two do not crowd each other.
Part JungleMarimba() {
    return Arpeggio(I::Marimba, kJungleMarimba, 0.3f, 0.25f, 0);
}
// Raised by an octave, 12 semitones, in every section; only the pattern can be changed by the
// caller.
Part JungleBass(std::string_view pattern = kJungleBass) {
    return Bass(I::LogBass, pattern, 0.42f, 12);
}

}  // namespace

// Forty-one bars at 140 beats a minute, about 70 seconds.
Song JungleSong() {
    Song song;
    song.bpm = 140.0;
    song.gain = 0.4f;
    song.swing = 0.06f;
    const std::vector<std::string_view> chords = {"Em", "D", "C", "D"};
    const Part flute = Melody(I::FluteLead, kJungleTune, 0.36f, -0.05f);
    // Built beforehand because the section list below can only take a finished drum list. The toms
    // are panned to opposite sides so that their exchange is heard across the stereo field.
    std::vector<DrumLine> breakDrums = JungleHands();
    breakDrums.push_back({I::Tom, kJungleTomLow, 0.5f, -0.25f, 45});
    breakDrums.push_back({I::Tom, kJungleTomHigh, 0.45f, 0.25f, 52});
    song.sections = {
        {.bars = 4,  // intro: hand drums and the marimba
         .chords = chords,
         .drums = JungleHands(),
         .parts = {JungleMarimba()}},
        {.bars = 8,  // the kit and the log-drum bass
         .chords = chords,
         .drums = JungleDrums(),
         .parts = {JunglePad(), JungleMarimba(), JungleBass()},
         .cymbal = true},
        {.bars = 8,  // the flute's tune
         .chords = chords,
         .drums = JungleDrums(),
         .parts = {JunglePad(), JungleMarimba(), JungleBass(), flute},
         .cymbal = true},
        {.bars = 4,  // break: toms and hands only
         .chords = {"Em"},
         .drums = breakDrums,
         .parts = {JungleBass("r . . . . . . . . . r . . . . .")}},
        {.bars = 8,  // call and answer on the flute
         .chords = chords,
         .drums = JungleDrums(),
         .parts = {JunglePad(), JungleMarimba(), JungleBass(),
                   Melody(I::FluteLead, kJungleCallTune, 0.34f, 0.05f)},
         .cymbal = true},
        {.bars = 8,  // the tune again, the marimba doubling it
         .chords = chords,
         .drums = JungleDrums(),
         .parts = {JunglePad(), JungleBass(), flute,
                   Melody(I::Marimba, kJungleTune, 0.2f, 0.3f, 0, false)},
         .cymbal = true},
        {.bars = 1,  // the final chord
         .chords = {"Em"},
         .drums = {{I::Kick, "X...............", 0.7f}},
         .parts = {JunglePad(), JungleBass("r - - - - - - - . . . . . . . .")},
         .cymbal = true},
    };
    return song;
}

namespace {

bool IsMusicName(std::string_view name) {
    return std::find(std::begin(kMusicNames), std::end(kMusicNames), name) != std::end(kMusicNames);
}

}  // namespace

// The songs are tied to positions in kMusicNames, so reordering that list would swap them. Every
// name other than the first two gives the Jungle song, so callers check the name first or take it
// from the list.
Song MusicSong(std::string_view name) {
    if (name == kMusicNames[0]) return CitySong();
    if (name == kMusicNames[1]) return DesertSong();
    return JungleSong();
}

// Checks the name before MusicSong can fall back to Jungle, and returns null for an unknown one.
// The whole song is rendered before this returns; the 2 is the number of channels, stereo.
std::shared_ptr<AudioClip> SynthesizeMusic(std::string_view name) {
    if (!IsMusicName(name)) return nullptr;
    return std::make_shared<AudioClip>(std::string(name), 2, kSampleRate,
                                       RenderSong(MusicSong(name)));
}

// The clips come in the order of kMusicNames, and none is null because each name is taken from
// that list. All the songs are rendered one after another before this returns, whereas
// SynthesizedClips leaves each until it is needed.
std::vector<std::shared_ptr<AudioClip>> SynthesizeMusicTracks() {
    std::vector<std::shared_ptr<AudioClip>> tracks;
    for (std::string_view name : kMusicNames) tracks.push_back(SynthesizeMusic(name));
    return tracks;
}

}  // namespace lf::synth

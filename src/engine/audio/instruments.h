#pragma once
// The music's instruments: each renders one mono note (or drum hit) into a fresh signal that
// includes its release tail. The sequencer caches the results, so a note that repeats throughout
// a track is synthesised once.

#include <cstdint>

#include "engine/audio/synth.h"

namespace lf::synth {

enum class Instrument : std::uint8_t {
    // Drums; a pitch (MIDI note) tunes the ones that have a pitch.
    Kick,
    Snare,
    Clap,
    ClosedHat,
    OpenHat,
    Cymbal,
    Shaker,
    Conga,
    Tom,
    Doum,
    Tek,
    Woodblock,
    // Pitched instruments.
    SynthBass,
    PluckBass,
    LogBass,
    SawPad,
    WarmPad,
    PluckArp,
    Oud,
    Marimba,
    Bell,
    SquareLead,
    ReedLead,
    FluteLead,
};

// Renders one note: midiNote sets the pitch, gateSeconds how long it is held (drums ignore it).
Signal RenderNote(Instrument instrument, int midiNote, float gateSeconds);

}  // namespace lf::synth

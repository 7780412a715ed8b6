#pragma once
// Every clip the game plays, synthesised at start-up: the sound effects and the music tracks.

#include <memory>
#include <vector>

#include "platform/audio.h"

namespace lf {

// Made on the first call (once per process; the clips never change) and shared afterwards, so
// every runtime in a process, tests included, registers the same clips without paying again.
// The effects are made at once (a few milliseconds); each music track is made when it first
// plays (or its samples are first asked for), so start-up does not wait for a minute of music
// per map, and a headless run without a device never makes any.
const std::vector<std::shared_ptr<AudioClip>>& SynthesizedClips();

// Makes them all afresh and at once.
std::vector<std::shared_ptr<AudioClip>> SynthesizeAllClips();

}  // namespace lf

#pragma once
// Every clip the game plays, synthesised at start-up: the sound effects and the music tracks.

#include <memory>
#include <vector>

#include "platform/audio.h"

namespace lf {

// Made on the first call (once per process; the clips never change) and shared afterwards, so
// every runtime in a process, tests included, registers the same clips without paying again.
// The effects are made at once (a few milliseconds). The music tracks are lazy: PrepareMusic
// makes them a bar at a time in the frames after start-up, and a track asked for before it is
// done (its first Play) finishes at once. A run without a device never makes any.
const std::vector<std::shared_ptr<AudioClip>>& SynthesizedClips();

// Renders a few more bars of the first music track that is not made yet (main thread only).
// Returns false once every track is made.
bool PrepareMusic(int bars);

// Makes them all afresh and at once.
std::vector<std::shared_ptr<AudioClip>> SynthesizeAllClips();

}  // namespace lf

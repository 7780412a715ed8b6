#pragma once
// Every clip the game plays, synthesised at start-up: the sound effects and the music tracks.

#include <memory>
#include <vector>

#include "platform/audio.h"

namespace lf {

// Made on the first call (once per process; the clips never change) and shared afterwards, so
// every runtime in a process, tests included, registers the same clips without paying again.
const std::vector<std::shared_ptr<AudioClip>>& SynthesizedClips();

// Makes them all afresh.
std::vector<std::shared_ptr<AudioClip>> SynthesizeAllClips();

}  // namespace lf

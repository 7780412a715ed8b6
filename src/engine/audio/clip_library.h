#pragma once
// Every clip the game plays, synthesised: the sound effects at start-up, the music tracks when
// they are first played.

#include <memory>
#include <vector>

#include "platform/audio.h"

namespace lf {

// Made on the first call (once per process; the clips never change) and shared afterwards, so
// every runtime in a process, tests included, registers the same clips without paying again.
// The effects are made at once (a few milliseconds). The music tracks are lazy and cost nothing
// until one is played: StartMusic begins making it, PrepareMusic makes it a few bars at a time
// in the frames that follow, and a track whose samples are asked for before it is done
// finishes at once. A run without a sound device never makes any.
const std::vector<std::shared_ptr<AudioClip>>& SynthesizedClips();

// Begins making the clip's samples if it is one of our music tracks not made yet, and says
// whether it is being made (false for a clip that is ready or not ours).
bool StartMusic(const AudioClip& clip);

// Renders a few more bars of the first music track that has been started and is not made yet
// (main thread only). Returns false once no started track is left to make.
bool PrepareMusic(int bars);

// Makes them all afresh and at once.
std::vector<std::shared_ptr<AudioClip>> SynthesizeAllClips();

}  // namespace lf

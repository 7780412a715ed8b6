#pragma once
// The three music tracks, one per map, written out for our sequencer. Stereo, 16-bit, 44100 Hz.
//
//   "music_city"    128 bpm, A minor synth-pop: pumping pads, arpeggios, a square-wave lead
//   "music_desert"  110 bpm, D minor with a swung groove, darbuka, oud and a reed lead
//   "music_jungle"  140 bpm, E minor, percussive: congas, log-drum bass, marimba and a flute

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/sequencer.h"
#include "platform/audio.h"

namespace lf::synth {

Song CitySong();
Song DesertSong();
Song JungleSong();

// The song of a track by its clip name (the jungle's for a name that is not one of ours).
Song MusicSong(std::string_view name);
// The track by its clip name, finished; null for a name that is not one of ours.
std::shared_ptr<AudioClip> SynthesizeMusic(std::string_view name);

// All three, in the order city, desert, jungle.
std::vector<std::shared_ptr<AudioClip>> SynthesizeMusicTracks();

inline constexpr std::string_view kMusicNames[] = {"music_city", "music_desert", "music_jungle"};

}  // namespace lf::synth

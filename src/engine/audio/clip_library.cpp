#include "engine/audio/clip_library.h"

#include "engine/audio/music.h"
#include "engine/audio/sound_effects.h"

namespace lf {

std::vector<std::shared_ptr<AudioClip>> SynthesizeAllClips() {
    std::vector<std::shared_ptr<AudioClip>> clips = synth::SynthesizeEffects();
    for (auto& track : synth::SynthesizeMusicTracks()) clips.push_back(std::move(track));
    return clips;
}

const std::vector<std::shared_ptr<AudioClip>>& SynthesizedClips() {
    static const std::vector<std::shared_ptr<AudioClip>> clips = [] {
        std::vector<std::shared_ptr<AudioClip>> all = synth::SynthesizeEffects();
        for (std::string_view name : synth::kMusicNames) all.push_back(synth::LazyMusic(name));
        return all;
    }();
    return clips;
}

}  // namespace lf

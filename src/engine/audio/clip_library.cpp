#include "engine/audio/clip_library.h"

#include <string>

#include "engine/audio/music.h"
#include "engine/audio/sequencer.h"
#include "engine/audio/sound_effects.h"

namespace lf {

namespace {

// A music track whose samples are still being made, and the renderer making them.
struct PendingTrack {
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<synth::SongRenderer> renderer;
};

std::vector<PendingTrack>& Pending() {
    static std::vector<PendingTrack> pending;
    return pending;
}

std::shared_ptr<AudioClip> LazyTrack(std::string_view name) {
    synth::Song song = synth::MusicSong(name);
    const std::size_t frames = synth::SongFrames(song);
    auto renderer = std::make_shared<synth::SongRenderer>(std::move(song));
    auto clip = std::make_shared<AudioClip>(std::string(name), 2, synth::kSampleRate, frames,
                                            [renderer] { return renderer->Finish(); });
    Pending().push_back({clip, renderer});
    return clip;
}

}  // namespace

std::vector<std::shared_ptr<AudioClip>> SynthesizeAllClips() {
    std::vector<std::shared_ptr<AudioClip>> clips = synth::SynthesizeEffects();
    for (auto& track : synth::SynthesizeMusicTracks()) clips.push_back(std::move(track));
    return clips;
}

const std::vector<std::shared_ptr<AudioClip>>& SynthesizedClips() {
    static const std::vector<std::shared_ptr<AudioClip>> clips = [] {
        std::vector<std::shared_ptr<AudioClip>> all = synth::SynthesizeEffects();
        for (std::string_view name : synth::kMusicNames) all.push_back(LazyTrack(name));
        return all;
    }();
    return clips;
}

bool PrepareMusic(int bars) {
    for (PendingTrack& track : Pending()) {
        if (!track.renderer) continue;
        if (track.clip->ready()) {
            track.renderer.reset();
            continue;
        }
        if (track.renderer->done()) {
            track.clip->samples();  // hands the finished PCM to the clip
            track.renderer.reset();
        } else {
            track.renderer->RenderBars(bars);
        }
        return true;
    }
    return false;
}

}  // namespace lf

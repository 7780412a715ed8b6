#include "engine/audio/clip_library.h"

#include <string>

#include "engine/audio/music.h"
#include "engine/audio/sequencer.h"
#include "engine/audio/sound_effects.h"

namespace lf {

namespace {

// A music track: its song, and while its samples are being made, the renderer making them.
// Its PCM (16-bit stereo, a few tens of megabytes for a whole song) exists only once it plays.
struct PendingTrack {
    std::shared_ptr<AudioClip> clip;
    synth::Song song;
    std::unique_ptr<synth::SongRenderer> renderer;

    std::vector<std::int16_t> Finish() {
        if (!renderer) renderer = std::make_unique<synth::SongRenderer>(song);
        std::vector<std::int16_t> pcm = renderer->Finish();
        renderer.reset();  // and with it the mix's few seconds of float samples
        return pcm;
    }
};

std::vector<std::unique_ptr<PendingTrack>>& Pending() {
    static std::vector<std::unique_ptr<PendingTrack>> pending;
    return pending;
}

std::shared_ptr<AudioClip> LazyTrack(std::string_view name) {
    auto track = std::make_unique<PendingTrack>();
    track->song = synth::MusicSong(name);
    const std::size_t frames = synth::SongFrames(track->song);
    PendingTrack* made = track.get();
    track->clip = std::make_shared<AudioClip>(std::string(name), 2, synth::kSampleRate, frames,
                                              [made] { return made->Finish(); });
    Pending().push_back(std::move(track));
    return Pending().back()->clip;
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

bool StartMusic(const AudioClip& clip) {
    if (clip.ready()) return false;
    for (const auto& track : Pending()) {
        if (track->clip.get() != &clip) continue;
        if (!track->renderer) track->renderer = std::make_unique<synth::SongRenderer>(track->song);
        return true;
    }
    return false;
}

bool PrepareMusic(int bars) {
    for (const auto& track : Pending()) {
        if (!track->renderer || track->clip->ready()) continue;
        if (track->renderer->done()) {
            track->clip->samples();  // hands the finished PCM to the clip
        } else {
            track->renderer->RenderBars(bars);
        }
        return true;
    }
    return false;
}

}  // namespace lf

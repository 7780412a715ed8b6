// AudioSource: the game's side. Everything that involves the mixer goes through the engine's
// Audio service, and only when there is something to play or to stop, so a source that never
// plays needs no audio service at all.

#include <algorithm>

#include "engine/audio/audio_voice.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace lf {

bool AudioSource::isPlaying() const {
    return VoiceOf(*this) != nullptr;
}

double AudioSource::time() const {
    const AudioVoice* voice = VoiceOf(*this);
    return voice ? voice->position : 0.0;
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (isPlaying()) engine().audio().VolumeChanged(*this);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    engine().audio().Play(*this);
}

void AudioSource::Stop() {
    if (isPlaying()) engine().audio().Stop(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (isPlaying()) engine().audio().Release(*this);
}

}  // namespace lf

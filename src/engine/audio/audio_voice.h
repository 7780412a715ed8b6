#pragma once
// What the mixer keeps for a source while it plays: the source's channel, kept beside the
// source's handle slot (nothing while it is silent).

#include "engine/core/object_records.h"
#include "platform/audio.h"

namespace lf {

struct AudioVoice {
    const AudioClip* clip = nullptr;  // the clip being played (the source's may change meanwhile)
    double position = 0;              // seconds into the clip, on the engine's clock
    int channel = -1;
};

// The source's voice, or null when it does not play.
inline AudioVoice* VoiceOf(const AudioSource& source) {
    return static_cast<AudioVoice*>(RecordOf(source).backend);
}
inline void SetVoice(const AudioSource& source, AudioVoice* voice) {
    RecordOf(source).backend = voice;
}

}  // namespace lf

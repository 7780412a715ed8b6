#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/core/runtime.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace lf {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

AudioSystem& AudioSystem::Install(Runtime& runtime, const AudioOptions& options) {
    AudioSystem& audio = runtime.AddSubsystem(std::make_unique<AudioSystem>(runtime, options));
    runtime.SetAudio(&audio);
    audio.installed_ = true;
    RegisterClips(runtime.resources());
    return audio;
}

void AudioSystem::RegisterClips(Resources& resources) {
    for (const auto& clip : SynthesizedClips()) resources.Register<AudioClip>(clip->name(), clip);
}

AudioSystem::AudioSystem(Runtime& runtime, const AudioOptions& options)
    : runtime_(runtime),
      log_(options.log),
      headless_(options.headless),
      deviceHeld_(runtime.framesStopped()) {  // a page may start out of sight
    if (options.openDevice && !options.openAfterFirstFrame) {
        device_ = OpenAudioDevice(kChannels, options.headless, log_);
        if (device_ && deviceHeld_) device_->SetSuspended(true);
    }
    deviceDue_ = options.openDevice && options.openAfterFirstFrame;
}

// What already plays joins the device where the clock has got to.
void AudioSystem::OpenDeviceNow() {
    deviceDue_ = false;
    device_ = OpenAudioDevice(kChannels, headless_, log_);
    if (!device_) return;
    if (deviceHeld_) device_->SetSuspended(true);
    for (int c = 0; c < kChannels; ++c) {
        AudioSource* s = channels_[c].source;
        if (!s) continue;
        const AudioVoice& voice = channels_[c].voice;
        if (StartMusic(*voice.clip))
            channels_[c].awaitingSamples = true;
        else
            StartOnDevice(c, *voice.clip, s->loop, voice.position);
    }
}

AudioSystem::~AudioSystem() {
    for (int c = 0; c < kChannels; ++c) {
        if (AudioSource* s = channels_[c].source) SetVoice(*s, nullptr);
    }
    device_.reset();
    if (installed_) runtime_.SetAudio(nullptr);
}

// ================================================================ device

// A clip started past its beginning plays its rest once; BeginFrame starts the loop from the
// top when the clip comes round.
void AudioSystem::StartOnDevice(int channel, const AudioClip& clip, bool loop, double from) {
    const bool fromStart = from <= 0.0;
    channels_[channel].deviceLoops = loop && fromStart;
    channels_[channel].awaitingSamples = false;
    if (!device_) return;
    ApplyGain(channel);
    device_->Play(channel, clip, loop && fromStart, fromStart ? 0.0 : from);
}

const std::string& AudioSystem::driverName() const {
    static const std::string kNone;
    return device_ ? device_->driverName() : kNone;
}

// ================================================================ channels

int AudioSystem::Claim(AudioCategory category) {
    const bool music = category == AudioCategory::Music;
    const int first = music ? 0 : kMusicChannels;
    const int count = music ? kMusicChannels : kChannels - kMusicChannels;
    int& next = music ? nextMusic_ : nextEffect_;
    int chosen = next;
    for (int i = 0; i < count; ++i) {
        const int c = first + (next - first + i) % count;
        if (!channels_[c].source) {
            chosen = c;
            break;
        }
    }
    if (AudioSource* previous = channels_[chosen].source) Stop(*previous);
    next = first + (chosen - first + 1) % count;
    return chosen;
}

void AudioSystem::Free(int channel) {
    if (AudioSource* s = channels_[channel].source) SetVoice(*s, nullptr);
    channels_[channel] = Channel{};
}

int AudioSystem::ChannelOf(const AudioSource& source) const {
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[c].source == &source) return c;
    }
    return -1;
}

int AudioSystem::playingCount() const {
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(),
                                          [](const Channel& c) { return c.source != nullptr; }));
}

bool AudioSystem::DeviceIsPlaying(int channel) const {
    return device_ && channel >= 0 && channel < kChannels && device_->IsPlaying(channel);
}

float AudioSystem::ChannelGain(int channel) const {
    if (channel < 0 || channel >= kChannels || !channels_[channel].source) return 0.0f;
    const AudioSource& s = *channels_[channel].source;
    const float category = s.category == AudioCategory::Music ? (musicOn_ ? musicVolume_ : 0.0f)
                                                              : (effectsOn_ ? 1.0f : 0.0f);
    return s.volume() * category * masterVolume_;
}

void AudioSystem::ApplyGain(int channel) {
    if (device_) device_->SetGain(channel, ChannelGain(channel));
}

void AudioSystem::ApplyAllGains() {
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[c].source) ApplyGain(c);
    }
}

// ================================================================ sources

void AudioSystem::Play(AudioSource& source) {
    if (!source.clip) return;
    const int playing = PlayingChannel(source);
    const int channel = playing >= 0 ? playing : Claim(source.category);
    channels_[channel].source = &source;
    AudioVoice& voice = channels_[channel].voice;
    voice.clip = source.clip;
    voice.position = 0.0;
    voice.channel = channel;
    SetVoice(source, &voice);
    // A music track not made yet plays on the clock at once and reaches the device when its
    // samples are done, a fraction of a second later, from where the clock has got to.
    if (device_ && StartMusic(*source.clip)) {
        channels_[channel].deviceLoops = false;
        channels_[channel].awaitingSamples = true;
        device_->Halt(channel);
        return;
    }
    StartOnDevice(channel, *source.clip, source.loop);
}

// The channel this system plays the source on, or -1.
int AudioSystem::PlayingChannel(const AudioSource& source) const {
    const AudioVoice* voice = VoiceOf(source);
    if (!voice || voice->channel < 0 || voice->channel >= kChannels) return -1;
    return channels_[voice->channel].source == &source ? voice->channel : -1;
}

void AudioSystem::Stop(AudioSource& source) {
    const int channel = PlayingChannel(source);
    if (channel < 0) return;
    if (device_) device_->Halt(channel);
    Free(channel);
}

void AudioSystem::VolumeChanged(AudioSource& source) {
    const int channel = PlayingChannel(source);
    if (channel >= 0) ApplyGain(channel);
}

void AudioSystem::Release(AudioSource& source) {
    Stop(source);
}

void AudioSystem::BeginFrame(float unscaledDelta) {
    for (int c = 0; c < kChannels; ++c) {
        AudioSource* s = channels_[c].source;
        if (!s) continue;
        AudioVoice& voice = channels_[c].voice;
        const double length = voice.clip->length();
        voice.position += unscaledDelta;
        if (voice.position < length) continue;
        if (s->loop && length > 0.0) {
            voice.position = std::fmod(voice.position, length);
            // Looping was switched on after the device had been told to play the clip once
            // (or it was started past its beginning).
            if (!channels_[c].deviceLoops && !channels_[c].awaitingSamples)
                StartOnDevice(c, *voice.clip, true);
            continue;
        }
        // A device told to loop would go on for ever; one playing the clip once is left to
        // finish its last few milliseconds by itself.
        if (device_ && channels_[c].deviceLoops) device_->Halt(c);
        Free(c);
    }
}

void AudioSystem::FramesStopped(bool stopped) {
    deviceHeld_ = stopped;
    if (device_) device_->SetSuspended(stopped);
}

void AudioSystem::EndFrame() {
    if (deviceDue_) OpenDeviceNow();
    if (!device_) return;
    bool awaiting = false;
    for (const Channel& c : channels_) awaiting |= c.awaitingSamples;
    if (!awaiting) return;
    // A bar costs a few milliseconds; a whole track at once would stall the frame that first
    // plays it. Two a frame make a track in well under a second.
    PrepareMusic(2);
    for (int c = 0; c < kChannels; ++c) {
        AudioSource* s = channels_[c].source;
        if (!channels_[c].awaitingSamples || !s) continue;
        const AudioVoice& voice = channels_[c].voice;
        if (voice.clip->ready()) StartOnDevice(c, *voice.clip, s->loop, voice.position);
    }
}

// ================================================================ settings

void AudioSystem::setEffectsOn(bool on) {
    effectsOn_ = on;
    ApplyAllGains();
}

void AudioSystem::setMusicOn(bool on) {
    musicOn_ = on;
    ApplyAllGains();
}

void AudioSystem::setMusicVolume(float volume) {
    musicVolume_ = Clamp01(volume);
    ApplyAllGains();
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = Clamp01(volume);
    ApplyAllGains();
}

void AudioSystem::Warn(const std::string& message) const {
    if (log_) log_->Warning(message);
}

}  // namespace lf

#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/clip_library.h"
#include "engine/core/runtime.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace lf {

namespace {

constexpr int kFrequency = 44100;
// About 23 ms at 44100 Hz: short enough for a shot to follow its trigger, long enough for a
// phone not to crackle.
constexpr int kDeviceBuffer = 1024;

// SDL_mixer is one global mixer per process; only one backend may own it at a time.
bool gDeviceTaken = false;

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
    : runtime_(runtime), log_(options.log) {
    if (options.openDevice) deviceOpen_ = OpenDevice(options);
}

AudioSystem::~AudioSystem() {
    for (int c = 0; c < kChannels; ++c) {
        if (AudioSource* s = channels_[c].source) {
            AudioVoiceState& v = VoiceOf(*s);
            v = AudioVoiceState{};
        }
    }
    CloseDevice();
    if (installed_) runtime_.SetAudio(nullptr);
}

// ================================================================ device

bool AudioSystem::OpenDevice(const AudioOptions& options) {
    if (gDeviceTaken) {
        Warn("audio: the sound device is already in use by another runtime; running without");
        return false;
    }
    const auto tryOpen = [](bool dummy) {
        // An override: a plain hint would lose to an SDL_AUDIODRIVER naming a broken driver.
        // Otherwise back to the default (or the player's SDL_AUDIODRIVER), whatever an earlier
        // headless runtime in this process chose.
        if (dummy) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        } else {
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kDeviceBuffer) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    bool open = tryOpen(options.headless);
    if (!open && !options.headless) {
        Warn(std::string("audio: no sound device (") + SDL_GetError() +
             "); using the silent dummy driver");
        open = tryOpen(true);
    }
    if (!open) {
        Warn(std::string("audio: even the dummy driver failed (") + SDL_GetError() +
             "); running without a sound device");
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_QuerySpec(&deviceFrequency_, &deviceFormat_, &deviceChannels_);
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    gDeviceTaken = true;
    return true;
}

void AudioSystem::CloseDevice() {
    if (!deviceOpen_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_) {
        if (c.chunk) Mix_FreeChunk(c.chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen_ = false;
    gDeviceTaken = false;
}

Mix_Chunk* AudioSystem::ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second.chunk;
    Chunk entry;
    entry.samples = clip.sharedSamples();
    const auto bytes = static_cast<Uint32>(clip.samples().size() * sizeof(std::int16_t));
    const bool native = clip.frequency() == deviceFrequency_ &&
                        clip.channels() == deviceChannels_ && deviceFormat_ == AUDIO_S16SYS;
    if (native) {
        // SDL_mixer only reads a quick-loaded buffer; the const_cast does not lead to writes.
        auto* data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip.samples().data()));
        entry.chunk = Mix_QuickLoad_RAW(data, bytes);
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()),
                              clip.frequency(), deviceFormat_, static_cast<Uint8>(deviceChannels_),
                              deviceFrequency_) < 0) {
            Warn("audio: cannot convert clip \"" + clip.name() + "\" for the device");
            return Remember(clip, Chunk{});
        }
        entry.converted.resize(static_cast<std::size_t>(bytes) * std::max(cvt.len_mult, 1));
        std::memcpy(entry.converted.data(), clip.samples().data(), bytes);
        cvt.buf = entry.converted.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Warn("audio: converting clip \"" + clip.name() + "\" failed");
            return Remember(clip, Chunk{});
        }
        entry.converted.resize(static_cast<std::size_t>(cvt.len_cvt));
        entry.chunk =
            Mix_QuickLoad_RAW(entry.converted.data(), static_cast<Uint32>(entry.converted.size()));
    }
    return Remember(clip, std::move(entry));
}

// A clip the device cannot take is remembered too (without a chunk), so it stays silent
// without being converted and reported again at every play.
Mix_Chunk* AudioSystem::Remember(const AudioClip& clip, Chunk entry) {
    Mix_Chunk* chunk = entry.chunk;
    chunks_.emplace(clip.id(), std::move(entry));
    return chunk;
}

void AudioSystem::StartOnDevice(int channel, const AudioClip& clip, bool loop) {
    channels_[channel].deviceLoops = loop;
    if (!deviceOpen_) return;
    ApplyGain(channel);
    if (Mix_Chunk* chunk = ChunkFor(clip)) Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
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
    if (AudioSource* s = channels_[channel].source) VoiceOf(*s) = AudioVoiceState{};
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
    return deviceOpen_ && channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

float AudioSystem::ChannelGain(int channel) const {
    if (channel < 0 || channel >= kChannels || !channels_[channel].source) return 0.0f;
    const AudioSource& s = *channels_[channel].source;
    const float category = s.category == AudioCategory::Music ? (musicOn_ ? musicVolume_ : 0.0f)
                                                              : (effectsOn_ ? 1.0f : 0.0f);
    return VolumeOf(s) * category * masterVolume_;
}

void AudioSystem::ApplyGain(int channel) {
    if (!deviceOpen_) return;
    Mix_Volume(channel, static_cast<int>(std::lround(ChannelGain(channel) * MIX_MAX_VOLUME)));
}

void AudioSystem::ApplyAllGains() {
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[c].source) ApplyGain(c);
    }
}

// ================================================================ sources

void AudioSystem::Play(AudioSource& source) {
    if (!source.clip) return;
    AudioVoiceState& voice = VoiceOf(source);
    const int channel = voice.slot >= 0 ? voice.slot : Claim(source.category);
    channels_[channel].source = &source;
    voice.clip = source.clip;
    voice.position = 0.0;
    voice.slot = channel;
    voice.playing = true;
    StartOnDevice(channel, *source.clip, source.loop);
}

void AudioSystem::Stop(AudioSource& source) {
    const int channel = VoiceOf(source).slot;
    if (channel < 0 || channels_[channel].source != &source) return;
    if (deviceOpen_) Mix_HaltChannel(channel);
    Free(channel);
}

void AudioSystem::VolumeChanged(AudioSource& source) {
    const int channel = VoiceOf(source).slot;
    if (channel >= 0 && channels_[channel].source == &source) ApplyGain(channel);
}

void AudioSystem::Release(AudioSource& source) {
    Stop(source);
}

void AudioSystem::BeginFrame(float unscaledDelta) {
    for (int c = 0; c < kChannels; ++c) {
        AudioSource* s = channels_[c].source;
        if (!s) continue;
        AudioVoiceState& voice = VoiceOf(*s);
        const double length = voice.clip->length();
        voice.position += unscaledDelta;
        if (voice.position < length) continue;
        if (s->loop && length > 0.0) {
            voice.position = std::fmod(voice.position, length);
            // Looping was switched on after the device had been told to play the clip once.
            if (!channels_[c].deviceLoops) StartOnDevice(c, *voice.clip, true);
            continue;
        }
        // A device told to loop would go on for ever; one playing the clip once is left to
        // finish its last few milliseconds by itself.
        if (deviceOpen_ && channels_[c].deviceLoops) Mix_HaltChannel(c);
        Free(c);
    }
}

void AudioSystem::EndFrame() {
    // A bar costs a few milliseconds; a whole track at once would stall the frame that first
    // plays it. The tracks are ready a couple of seconds after start-up.
    if (deviceOpen_ && !musicPrepared_) musicPrepared_ = !PrepareMusic(1);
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

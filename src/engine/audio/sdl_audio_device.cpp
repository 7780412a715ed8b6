// The SDL2_mixer backend of the sound device (desktops).

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace lf {

namespace {

constexpr int kFrequency = 44100;
// About 23 ms at 44100 Hz: short enough for a shot to follow its trigger, long enough for a
// phone not to crackle.
constexpr int kDeviceBuffer = 1024;

// SDL_mixer is one global mixer per process; only one device may own it at a time.
bool gDeviceTaken = false;

class SdlAudioDevice final : public AudioDevice {
  public:
    explicit SdlAudioDevice(Log* log) : log_(log) {}
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(int channels, bool headless);

    const std::string& driverName() const override { return driver_; }
    void Play(int channel, const AudioClip& clip, bool loop, double from) override;
    void Halt(int channel) override {
        Mix_HaltChannel(channel);
        held_[static_cast<std::size_t>(channel)] = {};
    }
    void SetGain(int channel, float gain) override {
        Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    }
    bool IsPlaying(int channel) const override {
        return Mix_Playing(channel) != 0 || held_[static_cast<std::size_t>(channel)].chunk;
    }
    void SetSuspended(bool suspended) override;

  private:
    // A clip as the device wants it, made on first play and kept while the device is open.
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<const std::vector<std::int16_t>> samples;  // kept alive while mixed
        std::vector<std::uint8_t> converted;  // when the device's format differs from the clip's
    };

    Mix_Chunk* ChunkFor(const AudioClip& clip);
    Mix_Chunk* Remember(const AudioClip& clip, Chunk entry);
    // The rest of a clip's chunk from `from` seconds on, as the channel's own chunk.
    Mix_Chunk* TailOf(int channel, Mix_Chunk* whole, double from);
    void Warn(const std::string& message) const {
        if (log_) log_->Warning(message);
    }

    Log* log_;
    bool open_ = false;
    std::map<std::uint64_t, Chunk> chunks_;  // by clip id
    std::map<int, Mix_Chunk*> tails_;        // by channel; they point into chunks_' samples
    std::string driver_;
    // While suspended the channels are paused, and a play asked for meanwhile waits here for the
    // return (started and then paused, it would sound for a moment): by channel.
    struct Held {
        Mix_Chunk* chunk = nullptr;
        bool loop = false;
    };
    std::vector<Held> held_;
    bool suspended_ = false;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
};

bool SdlAudioDevice::Open(int channels, bool headless) {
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
    bool open = tryOpen(headless);
    if (!open && !headless) {
        Warn(std::string("audio: no sound device (") + SDL_GetError() +
             "); using the silent dummy driver");
        open = tryOpen(true);
    }
    if (!open) {
        Warn(std::string("audio: even the dummy driver failed (") + SDL_GetError() +
             "); running without a sound device");
        return false;
    }
    Mix_AllocateChannels(channels);
    held_.assign(static_cast<std::size_t>(channels), Held{});
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    gDeviceTaken = true;
    open_ = true;
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [channel, tail] : tails_) Mix_FreeChunk(tail);
    tails_.clear();
    for (auto& [id, c] : chunks_) {
        if (c.chunk) Mix_FreeChunk(c.chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceTaken = false;
}

void SdlAudioDevice::Play(int channel, const AudioClip& clip, bool loop, double from) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk && from > 0.0) chunk = TailOf(channel, chunk, from);
    if (!chunk) return;
    if (suspended_) {
        Mix_HaltChannel(channel);
        held_[static_cast<std::size_t>(channel)] = {chunk, loop};
        return;
    }
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::SetSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (suspended) {
        Mix_Pause(-1);
        return;
    }
    Mix_Resume(-1);
    for (std::size_t c = 0; c < held_.size(); ++c) {
        if (held_[c].chunk)
            Mix_PlayChannel(static_cast<int>(c), held_[c].chunk, held_[c].loop ? -1 : 0);
        held_[c] = {};
    }
}

Mix_Chunk* SdlAudioDevice::TailOf(int channel, Mix_Chunk* whole, double from) {
    // Freeing a chunk halts the channel that plays it.
    if (auto it = tails_.find(channel); it != tails_.end()) {
        Mix_FreeChunk(it->second);
        tails_.erase(it);
    }
    const int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
    const double frames = std::floor(from * frequency_);
    if (frameBytes <= 0 || frames * frameBytes >= static_cast<double>(whole->alen)) return nullptr;
    const auto offset = static_cast<Uint32>(frames) * static_cast<Uint32>(frameBytes);
    Mix_Chunk* tail = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
    if (tail) tails_[channel] = tail;
    return tail;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second.chunk;
    Chunk entry;
    entry.samples = clip.sharedSamples();
    const auto bytes = static_cast<Uint32>(clip.samples().size() * sizeof(std::int16_t));
    const bool native =
        clip.frequency() == frequency_ && clip.channels() == channels_ && format_ == AUDIO_S16SYS;
    if (native) {
        // SDL_mixer only reads a quick-loaded buffer; the const_cast does not lead to writes.
        auto* data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip.samples().data()));
        entry.chunk = Mix_QuickLoad_RAW(data, bytes);
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()),
                              clip.frequency(), format_, static_cast<Uint8>(channels_),
                              frequency_) < 0) {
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
Mix_Chunk* SdlAudioDevice::Remember(const AudioClip& clip, Chunk entry) {
    Mix_Chunk* chunk = entry.chunk;
    chunks_.emplace(clip.id(), std::move(entry));
    return chunk;
}

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice(int channels, bool headless, Log* log) {
    auto device = std::make_unique<SdlAudioDevice>(log);
    if (!device->Open(channels, headless)) return nullptr;
    return device;
}

}  // namespace lf

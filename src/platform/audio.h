#pragma once
// Audio: clips of PCM samples, audio sources that play them, and the mixer's global settings.
//
// Whether a source is playing follows the engine's own clock, not the sound device: a source
// plays from the moment Play() is called and, unless it loops, stops once its clip's length of
// unscaled frame time has passed (a headless run advances 1/60 s per frame). So isPlaying() is
// the same in windowed and headless runs, with or without a sound device, and keeps running
// while the game is paused at time scale 0.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace lf {

// A named clip of 16-bit PCM samples, interleaved when it has two channels. Clips are resources:
// they are made once and shared; the samples never change once made, so the mixer may read them
// from its own thread. A clip can also be made lazily: its length is known at once, its samples
// are computed on first use (from the main thread), so long music costs nothing until it plays.
class AudioClip {
  public:
    using Generator = std::function<std::vector<std::int16_t>()>;

    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
        : name_(std::move(name)),
          channels_(channels < 1 ? 1 : channels),
          frequency_(frequency < 1 ? 1 : frequency),
          frames_(samples.size() / static_cast<std::size_t>(channels_)),
          samples_(std::make_shared<const std::vector<std::int16_t>>(std::move(samples))),
          id_(NextId()) {}

    // A lazy clip of the given number of frames; generate must make exactly that many.
    AudioClip(std::string name, int channels, int frequency, std::size_t frames, Generator generate)
        : name_(std::move(name)),
          channels_(channels < 1 ? 1 : channels),
          frequency_(frequency < 1 ? 1 : frequency),
          frames_(frames),
          generate_(std::move(generate)),
          id_(NextId()) {}

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    std::size_t frames() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / frequency_; }
    // Whether the samples exist yet.
    bool ready() const { return samples_ != nullptr; }
    std::span<const std::int16_t> samples() const { return *sharedSamples(); }
    // The same samples as a shared buffer, so a mixer can keep them alive while it plays.
    const std::shared_ptr<const std::vector<std::int16_t>>& sharedSamples() const {
        if (!samples_) Generate();
        return samples_;
    }
    // Unique for the life of the process; never reused, unlike an address.
    std::uint64_t id() const { return id_; }

  private:
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    void Generate() const {
        std::vector<std::int16_t> made = generate_ ? generate_() : std::vector<std::int16_t>{};
        // The length was promised up front; hold to it whatever the generator made.
        made.resize(frames_ * static_cast<std::size_t>(channels_));
        samples_ = std::make_shared<const std::vector<std::int16_t>>(std::move(made));
        generate_ = nullptr;
    }

    std::string name_;
    int channels_;
    int frequency_;
    std::size_t frames_;
    mutable std::shared_ptr<const std::vector<std::int16_t>> samples_;
    mutable Generator generate_;
    std::uint64_t id_;
};

// Which of the player's switches a source answers to: the music switch and music volume, or
// the sound-effects switch.
enum class AudioCategory : std::uint8_t { Effect, Music };

class Audio;

// Plays a clip. Deactivating the object stops it; destroying it also frees its channel.
class AudioSource : public Component {
  public:
    AudioClip* clip = nullptr;  // a change takes effect at the next Play()
    bool loop = false;          // read every frame: switching it off lets the clip run out
    bool playOnAwake = false;   // play whenever the source becomes active and enabled
    AudioCategory category = AudioCategory::Effect;

    // 0..1 (values outside are clamped); applies at once to a playing source.
    float volume() const { return volume_; }
    void setVolume(float v);

    // From the start of clip (again from the start when already playing). Without a clip, or
    // on an inactive or disabled source, nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip that is playing (0 when stopped).
    double time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float volume_ = 1.0f;
};

// The mixer: the player's global settings and the engine side of every audio source.
class Audio {
  public:
    virtual ~Audio() = default;

    // The settings act on what the player hears at once, playing sources included. Switched
    // off, a category is silent but its sources still play (and end) on the engine's clock.
    virtual bool effectsOn() const = 0;
    virtual void setEffectsOn(bool on) = 0;
    virtual bool musicOn() const = 0;
    virtual void setMusicOn(bool on) = 0;
    virtual float musicVolume() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1, clamped
    virtual float masterVolume() const = 0;
    virtual void setMasterVolume(float volume) = 0;  // 0..1, clamped

    // Whether a sound device (real or SDL's dummy) takes our sound; without one every call
    // still works and sources play on the engine's clock alone.
    virtual bool hasDevice() const = 0;

  protected:
    friend class AudioSource;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    // The source's volume changed while it plays.
    virtual void VolumeChanged(AudioSource& source) = 0;
    // The source is going away: forget it and free its channel.
    virtual void Release(AudioSource& source) = 0;
};

}  // namespace lf

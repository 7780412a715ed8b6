#pragma once
// The audio backend: opens the sound device (audio_device.h: SDL2_mixer, with SDL's dummy driver
// in headless runs or when the real one cannot be opened; Web Audio in a browser; or none at
// all), keeps every playing source on the engine's clock, and registers the synthesised clips
// with the resources.
//
// Channels: kChannels in all; the first kMusicChannels are kept for music, the rest go to
// effects, each category handed out round-robin. A source holds at most one channel while it
// plays; when every channel of its category is busy, the oldest claim (the next in the round)
// is taken over and its source stops. This bookkeeping is ours and identical with or without a
// device, so what plays (and isPlaying) never depends on the machine.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_voice.h"
#include "engine/core/subsystem.h"
#include "platform/audio.h"

namespace lf {

class AudioDevice;
class Log;
class Resources;
class Runtime;

struct AudioOptions {
    bool headless = false;   // a silent device: the sound is mixed but nobody hears it
    bool openDevice = true;  // false: no device at all, sources run on the clock alone
    // The device opens at the end of the first frame rather than at once, so that the first
    // picture does not wait for the sound driver (a tenth of a second where one is missing).
    bool openAfterFirstFrame = false;
    Log* log = nullptr;  // where device problems are reported; optional
};

class AudioSystem final : public Subsystem, public Audio {
  public:
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannels = 2;

    // Adds the backend to the runtime, makes it the runtime's audio service and registers every
    // synthesised clip under its name with the runtime's resources.
    static AudioSystem& Install(Runtime& runtime, const AudioOptions& options);
    // Registers the synthesised clips (made once per process, shared afterwards).
    static void RegisterClips(Resources& resources);

    AudioSystem(Runtime& runtime, const AudioOptions& options);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // ---- Subsystem: the clock of every playing source advances by the unscaled delta; at the
    // end of a frame, with a device, a little more of a music track that plays but is not made
    // yet (it reaches the device once made).
    void BeginFrame(float unscaledDelta) override;
    void EndFrame() override;
    // While the window stops the frames the device is held (nothing sounds, as the sources'
    // clocks stand still), then it goes on.
    void FramesStopped(bool stopped) override;

    // ---- Audio
    bool effectsOn() const override { return effectsOn_; }
    void setEffectsOn(bool on) override;
    bool musicOn() const override { return musicOn_; }
    void setMusicOn(bool on) override;
    float musicVolume() const override { return musicVolume_; }
    void setMusicVolume(float volume) override;
    float masterVolume() const override { return masterVolume_; }
    void setMasterVolume(float volume) override;
    bool hasDevice() const override { return device_ != nullptr; }

    // ---- Diagnostics and tests
    // The driver in use ("dummy", "pulseaudio", "webaudio", ...), empty without a device.
    const std::string& driverName() const;
    // The channel a source plays on, -1 when it does not play.
    int ChannelOf(const AudioSource& source) const;
    // The volume the player hears on a channel, 0..1, from source volume, category switch,
    // music volume and master volume.
    float ChannelGain(int channel) const;
    // Sources playing right now.
    int playingCount() const;
    // Whether the device itself is mixing something on the channel (false without a device).
    bool DeviceIsPlaying(int channel) const;

  protected:
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void VolumeChanged(AudioSource& source) override;
    void Release(AudioSource& source) override;

  private:
    struct Channel {
        AudioSource* source = nullptr;
        AudioVoice voice;              // the source's, while it plays here
        bool deviceLoops = false;      // the device was told to loop the clip
        bool awaitingSamples = false;  // a music track being made; not on the device yet
    };
    int Claim(AudioCategory category);
    int PlayingChannel(const AudioSource& source) const;
    void Free(int channel);
    // `from`: seconds into the clip to start at.
    void StartOnDevice(int channel, const AudioClip& clip, bool loop, double from = 0.0);
    void ApplyGain(int channel);
    void ApplyAllGains();
    void Warn(const std::string& message) const;
    void OpenDeviceNow();

    Runtime& runtime_;
    Log* log_;
    bool headless_;
    bool deviceHeld_;         // the window stopped the frames
    bool deviceDue_ = false;  // to be opened at the end of the frame
    std::array<Channel, kChannels> channels_{};
    int nextMusic_ = 0;
    int nextEffect_ = kMusicChannels;
    std::unique_ptr<AudioDevice> device_;
    bool effectsOn_ = true;
    bool musicOn_ = true;
    float musicVolume_ = 1.0f;
    float masterVolume_ = 1.0f;
    bool installed_ = false;  // Install made this the runtime's audio service
};

}  // namespace lf

#pragma once
// The sound device under AudioSystem: a mixer with a fixed number of channels that plays a
// clip on a channel (once or looping) at a gain. The AudioSystem keeps every source on the
// engine's clock itself; the device only makes the sound.
//
// Two backends implement it, chosen by the build: SDL2_mixer on desktops
// (sdl_audio_device.cpp) and Web Audio in a browser (web_audio_device.cpp).

#include <memory>
#include <string>

namespace lf {

class AudioClip;
class Log;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // The driver in use ("dummy", "pulseaudio", "webaudio", ...).
    virtual const std::string& driverName() const = 0;
    // Starts the clip on the channel, `from` seconds into it (0: its beginning), replacing what
    // the channel played. Looping always loops the whole clip.
    virtual void Play(int channel, const AudioClip& clip, bool loop, double from) = 0;
    virtual void Halt(int channel) = 0;
    // 0..1: what the player hears of the channel.
    virtual void SetGain(int channel, float gain) = 0;
    // Whether the device itself is still mixing something on the channel.
    virtual bool IsPlaying(int channel) const = 0;
    // Holds every channel where it is, what starts meanwhile included (the window stopped the
    // frames), or lets them all go on.
    virtual void SetSuspended(bool suspended) = 0;
};

// Opens the platform's device with `channels` channels, or returns null (after saying why in
// the log, when one is given). `headless`: a silent device that mixes for nobody, where the
// platform has one.
std::unique_ptr<AudioDevice> OpenAudioDevice(int channels, bool headless, Log* log);

}  // namespace lf

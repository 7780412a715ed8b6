// The Web Audio backend of the sound device (browsers). Each channel is a gain node on the
// context's output; a clip becomes an AudioBuffer the first time it plays (the browser
// resamples it to the output's rate) and each play is a buffer source on the channel's node.
// Browsers keep a page silent until the player first touches, clicks or presses a key, so the
// context is resumed on the first such gesture. While the frames stop (a hidden tab, the turn
// screen over a phone held sideways) the context is suspended; then it runs again if it ran
// before or a gesture came meanwhile.

#include <emscripten/emscripten.h>

#include <set>

#include "engine/audio/audio_device.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace lf {

namespace {

// clang-format off
EM_JS(int, lf_audio_open, (int channels), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var ctx;
    try { ctx = new Context(); } catch (e) { return 0; }
    var audio = {ctx: ctx, gains: [], sources: [], buffers: new Map(), held: false,
                 runOnReturn: false};
    for (var i = 0; i < channels; ++i) {
        var gain = ctx.createGain();
        gain.connect(ctx.destination);
        audio.gains.push(gain);
        audio.sources.push(null);
    }
    var events = ['pointerdown', 'touchend', 'mousedown', 'keydown'];
    var resume = function() {
        if (audio.held) {
            audio.runOnReturn = true;
            return;
        }
        if (ctx.state === 'running') {
            events.forEach(function(name) { document.removeEventListener(name, resume, true); });
            return;
        }
        ctx.resume();
    };
    events.forEach(function(name) { document.addEventListener(name, resume, true); });
    Module.lfAudio = audio;
    return 1;
});

EM_JS(void, lf_audio_hold, (int held), {
    var audio = Module.lfAudio;
    if (!audio || audio.held === (held !== 0)) return;
    audio.held = held !== 0;
    if (audio.held) {
        audio.runOnReturn = audio.ctx.state === 'running';
        audio.ctx.suspend();
    } else if (audio.runOnReturn) {
        audio.ctx.resume();
    }
});

EM_JS(void, lf_audio_close, (), {
    var audio = Module.lfAudio;
    if (!audio) return;
    audio.ctx.close();
    Module.lfAudio = null;
});

// Interleaved 16-bit samples into an AudioBuffer of float channels.
EM_JS(int, lf_audio_upload, (double id, const short* samples, int frames, int channels, int rate), {
    var audio = Module.lfAudio;
    var buffer;
    try { buffer = audio.ctx.createBuffer(channels, Math.max(frames, 1), rate); } catch (e) {
        return 0;
    }
    var base = samples >> 1;
    for (var c = 0; c < channels; ++c) {
        var out = buffer.getChannelData(c);
        for (var i = 0; i < frames; ++i) out[i] = HEAP16[base + i * channels + c] / 32768;
    }
    audio.buffers.set(id, buffer);
    return 1;
});

EM_JS(void, lf_audio_halt, (int channel), {
    var audio = Module.lfAudio;
    var source = audio.sources[channel];
    if (!source) return;
    audio.sources[channel] = null;
    source.onended = null;
    try { source.stop(); } catch (e) {}
    source.disconnect();
});

EM_JS(void, lf_audio_play, (int channel, double id, int loop, double from), {
    var audio = Module.lfAudio;
    var buffer = audio.buffers.get(id);
    if (!buffer) return;
    var source = audio.ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = loop !== 0;
    source.connect(audio.gains[channel]);
    source.onended = function() {
        if (audio.sources[channel] === source) audio.sources[channel] = null;
        source.disconnect();
    };
    audio.sources[channel] = source;
    source.start(0, Math.min(from, buffer.duration));
});

EM_JS(void, lf_audio_gain, (int channel, float gain), {
    Module.lfAudio.gains[channel].gain.value = gain;
});

EM_JS(int, lf_audio_playing, (int channel), {
    return Module.lfAudio.sources[channel] ? 1 : 0;
});
// clang-format on

class WebAudioDevice final : public AudioDevice {
  public:
    explicit WebAudioDevice(Log* log) : log_(log) {}
    ~WebAudioDevice() override { lf_audio_close(); }
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    const std::string& driverName() const override { return driver_; }

    void Play(int channel, const AudioClip& clip, bool loop, double from) override {
        lf_audio_halt(channel);
        if (!Upload(clip)) return;
        lf_audio_play(channel, static_cast<double>(clip.id()), loop ? 1 : 0, from);
    }
    void Halt(int channel) override { lf_audio_halt(channel); }
    void SetGain(int channel, float gain) override { lf_audio_gain(channel, gain); }
    bool IsPlaying(int channel) const override { return lf_audio_playing(channel) != 0; }
    void SetSuspended(bool suspended) override { lf_audio_hold(suspended ? 1 : 0); }

  private:
    // A clip the browser cannot take is remembered too, so it stays silent without being
    // tried and reported again at every play.
    bool Upload(const AudioClip& clip) {
        if (uploaded_.count(clip.id())) return true;
        if (refused_.count(clip.id())) return false;
        auto samples = clip.samples();
        if (lf_audio_upload(static_cast<double>(clip.id()), samples.data(),
                            static_cast<int>(clip.frames()), clip.channels(), clip.frequency())) {
            uploaded_.insert(clip.id());
            return true;
        }
        refused_.insert(clip.id());
        if (log_) log_->Warning("audio: the browser refused clip \"" + clip.name() + "\"");
        return false;
    }

    Log* log_;
    std::string driver_ = "webaudio";
    std::set<std::uint64_t> uploaded_;
    std::set<std::uint64_t> refused_;
};

}  // namespace

// The browser has no silent device of its own; a headless page still plays into Web Audio.
std::unique_ptr<AudioDevice> OpenAudioDevice(int channels, bool, Log* log) {
    if (!lf_audio_open(channels)) {
        if (log) log->Warning("audio: this browser offers no Web Audio; running without sound");
        return nullptr;
    }
    return std::make_unique<WebAudioDevice>(log);
}

}  // namespace lf

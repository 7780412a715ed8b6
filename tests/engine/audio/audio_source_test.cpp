// Audio sources under the engine's clock: how long they play, looping, stopping, deactivation
// and destruction, pause, the player's switches and volumes, and channel handling. Every case
// runs with SDL's dummy device and with no device at all, and must behave the same. The
// device's own cases follow: its driver, its opening, what it mixes, the frames stopped.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/services/log.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace lf {
namespace {

constexpr double kFrame = 1.0 / 60.0;

RuntimeServices Headless() {
    RuntimeServices s;
    s.headless = true;
    return s;
}

// A quiet tone of the given length, so the device has something real to mix.
std::shared_ptr<AudioClip> Tone(double seconds, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * 44100 + 0.5);
    std::vector<std::int16_t> pcm(frames * channels);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>((i % 100) * 20);
    return std::make_shared<AudioClip>("tone", channels, 44100, std::move(pcm));
}

class AudioSourceTest : public ::testing::TestWithParam<bool> {
  protected:
    AudioSourceTest() {
        AudioOptions options;
        options.headless = true;
        options.openDevice = GetParam();
        audio = &rt.AddSubsystem(std::make_unique<AudioSystem>(rt, options));
        rt.SetAudio(audio);
    }

    AudioSource& Source(AudioClip* clip, AudioCategory category = AudioCategory::Effect,
                        const char* name = "Source") {
        AudioSource& s = rt.CreateObject(name).AddComponent<AudioSource>();
        s.clip = clip;
        s.category = category;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Tick(kFrame);
    }
    // Frames run until the source stops (max + 1 when it never does).
    int FramesUntilStopped(const AudioSource& s, int max) {
        for (int n = 1; n <= max; ++n) {
            rt.Tick(kFrame);
            if (!s.isPlaying()) return n;
        }
        return max + 1;
    }

    Runtime rt{Headless()};
    AudioSystem* audio = nullptr;
};

TEST_P(AudioSourceTest, APlayedClipStopsOnceItsLengthOfFrameTimeHasPassed) {
    struct Case {
        double seconds;
        int frames;
    };
    for (const Case c : {Case{0.1, 6}, Case{0.45, 27}, Case{735 / 44100.0, 1},
                         Case{736 / 44100.0, 2}, Case{2.0, 120}}) {
        const auto clip = Tone(c.seconds);
        AudioSource& s = Source(clip.get());
        EXPECT_FALSE(s.isPlaying());
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(s.time(), 0.0);
        EXPECT_EQ(FramesUntilStopped(s, 200), c.frames) << c.seconds;
        EXPECT_EQ(s.time(), 0.0);
        EXPECT_EQ(audio->ChannelOf(s), -1);
    }
    EXPECT_EQ(audio->playingCount(), 0);
}

TEST_P(AudioSourceTest, ALoopPlaysOnUntilLoopingIsSwitchedOffThenRunsOut) {
    const auto clip = Tone(0.1);
    AudioSource& s = Source(clip.get());
    s.loop = true;
    s.Play();
    Frames(40);  // four passes
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 40 * kFrame - 0.6, 1e-6);
    s.loop = false;
    EXPECT_EQ(FramesUntilStopped(s, 10), 2);  // what is left of the current pass

    // Switched on after starting once: it wraps instead of ending.
    s.Play();
    s.loop = true;
    Frames(20);
    EXPECT_TRUE(s.isPlaying());
    if (audio->hasDevice()) {
        EXPECT_TRUE(audio->DeviceIsPlaying(audio->ChannelOf(s)));
    }
}

TEST_P(AudioSourceTest, StopEndsAtOnceAndPlayAgainStartsFromTheBeginning) {
    const auto clip = Tone(1.0);
    AudioSource& s = Source(clip.get());
    s.Play();
    Frames(30);
    const int channel = audio->ChannelOf(s);
    EXPECT_GE(channel, 0);
    s.Play();  // restart on the same channel
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_EQ(audio->ChannelOf(s), channel);
    EXPECT_EQ(FramesUntilStopped(s, 100), 60);
    s.Play();
    Frames(5);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio->ChannelOf(s), -1);
    EXPECT_EQ(audio->playingCount(), 0);
    s.Stop();  // stopping a stopped source is harmless
}

TEST_P(AudioSourceTest, NothingPlaysWithoutAClipOrOnAnInactiveOrDisabledSource) {
    const auto clip = Tone(1.0);
    AudioSource& none = Source(nullptr);
    none.Play();
    EXPECT_FALSE(none.isPlaying());

    AudioSource& disabled = Source(clip.get());
    disabled.setEnabled(false);
    disabled.Play();
    EXPECT_FALSE(disabled.isPlaying());

    AudioSource& hidden = Source(clip.get());
    hidden.gameObject().SetActive(false);
    hidden.Play();
    EXPECT_FALSE(hidden.isPlaying());
    EXPECT_EQ(audio->playingCount(), 0);
}

TEST_P(AudioSourceTest, DeactivatingOrDisablingStopsAndPlayOnAwakeStartsAgain) {
    const auto clip = Tone(1.0);
    AudioSource& plain = Source(clip.get());
    plain.Play();
    plain.gameObject().SetActive(false);
    EXPECT_FALSE(plain.isPlaying());
    plain.gameObject().SetActive(true);
    EXPECT_FALSE(plain.isPlaying());

    AudioSource& automatic = Source(nullptr);
    automatic.playOnAwake = true;
    automatic.clip = clip.get();
    automatic.setEnabled(false);
    automatic.setEnabled(true);
    EXPECT_TRUE(automatic.isPlaying());
    Frames(10);
    automatic.setEnabled(false);
    EXPECT_FALSE(automatic.isPlaying());
    automatic.gameObject().SetActive(false);
    automatic.setEnabled(true);  // still hidden: nothing
    EXPECT_FALSE(automatic.isPlaying());
    automatic.gameObject().SetActive(true);
    EXPECT_TRUE(automatic.isPlaying());
    EXPECT_EQ(automatic.time(), 0.0);
    EXPECT_EQ(audio->playingCount(), 1);
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectIsCreated) {
    const auto clip = Tone(1.0);
    GameObject& go = rt.CreateObject("Music");
    AudioSource& s = go.AddComponent<AudioSource>();
    EXPECT_FALSE(s.isPlaying());  // the default is off

    rt.scenes().AddToBuild("Level", [&](Engine& e) {
        AudioSource& a = e.CreateObject("Auto").AddComponent<AudioSource>();
        a.clip = clip.get();
        a.playOnAwake = true;
    });
    ASSERT_TRUE(rt.StartScene("Level"));
    EXPECT_EQ(audio->playingCount(), 1);
}

TEST_P(AudioSourceTest, DestroyingStopsAndFreesTheChannel) {
    const auto clip = Tone(1.0);
    AudioSource& s = Source(clip.get());
    s.Play();
    Source(clip.get(), AudioCategory::Effect, "Other").Play();
    EXPECT_EQ(audio->playingCount(), 2);
    Destroy(s.gameObject());
    rt.Tick(kFrame);  // destruction happens at the end of the frame
    EXPECT_EQ(audio->playingCount(), 1);

    AudioSource& component = Source(clip.get());
    component.Play();
    Destroy(component);
    rt.Tick(kFrame);
    EXPECT_EQ(audio->playingCount(), 1);
}

TEST_P(AudioSourceTest, PausedGameKeepsThePlayerHearingAndTheClockRunning) {
    const auto clip = Tone(0.5);
    AudioSource& s = Source(clip.get(), AudioCategory::Music);
    rt.time().setTimeScale(0.0f);
    s.Play();
    EXPECT_EQ(FramesUntilStopped(s, 100), 30);
    rt.time().setTimeScale(2.0f);  // and the game's own speed changes nothing either
    s.Play();
    EXPECT_EQ(FramesUntilStopped(s, 100), 30);
}

TEST_P(AudioSourceTest, HeardVolumeIsSourceVolumeTimesSwitchesAndVolumes) {
    const auto clip = Tone(5.0);
    AudioSource& effect = Source(clip.get());
    AudioSource& music = Source(clip.get(), AudioCategory::Music);
    effect.Play();
    music.Play();
    const int fx = audio->ChannelOf(effect), mu = audio->ChannelOf(music);
    struct Case {
        bool effectsOn, musicOn;
        float musicVolume, master, effectVolume, musicSourceVolume;
        float heardEffect, heardMusic;
    };
    for (const Case c : {
             Case{true, true, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
             Case{false, true, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
             Case{true, false, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
             Case{true, true, 0.5f, 1.0f, 0.8f, 0.8f, 0.8f, 0.4f},
             Case{true, true, 0.5f, 0.5f, 0.8f, 0.8f, 0.4f, 0.2f},
             Case{true, true, 2.0f, -1.0f, 1.5f, -0.5f, 0.0f, 0.0f},  // clamped to 0..1
             Case{true, true, 7.0f, 1.0f, 1.5f, 1.0f, 1.0f, 1.0f},
         }) {
        audio->setEffectsOn(c.effectsOn);
        audio->setMusicOn(c.musicOn);
        audio->setMusicVolume(c.musicVolume);
        audio->setMasterVolume(c.master);
        effect.setVolume(c.effectVolume);
        music.setVolume(c.musicSourceVolume);
        EXPECT_FLOAT_EQ(audio->ChannelGain(fx), c.heardEffect);
        EXPECT_FLOAT_EQ(audio->ChannelGain(mu), c.heardMusic);
    }
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1.0f);
    // A silenced category still plays on the clock.
    audio->setEffectsOn(false);
    Frames(10);
    EXPECT_TRUE(effect.isPlaying());
}

TEST_P(AudioSourceTest, MusicHasItsOwnChannelsAndEffectsTakeOverTheOldestWhenAllAreBusy) {
    const auto clip = Tone(5.0);
    std::vector<AudioSource*> music, effects;
    for (int i = 0; i < AudioSystem::kMusicChannels; ++i)
        music.push_back(&Source(clip.get(), AudioCategory::Music));
    const int effectChannels = AudioSystem::kChannels - AudioSystem::kMusicChannels;
    for (int i = 0; i < effectChannels + 2; ++i) effects.push_back(&Source(clip.get()));
    for (AudioSource* m : music) m->Play();
    for (int i = 0; i < effectChannels; ++i) effects[i]->Play();
    for (int i = 0; i < AudioSystem::kMusicChannels; ++i) EXPECT_EQ(audio->ChannelOf(*music[i]), i);
    for (int i = 0; i < effectChannels; ++i)
        EXPECT_EQ(audio->ChannelOf(*effects[i]), AudioSystem::kMusicChannels + i);

    effects[effectChannels]->Play();      // every channel busy: the first effect gives way
    effects[effectChannels + 1]->Play();  // then the second
    EXPECT_FALSE(effects[0]->isPlaying());
    EXPECT_FALSE(effects[1]->isPlaying());
    EXPECT_TRUE(effects[2]->isPlaying());
    EXPECT_EQ(audio->ChannelOf(*effects[effectChannels]), AudioSystem::kMusicChannels);
    for (AudioSource* m : music) EXPECT_TRUE(m->isPlaying());  // effects never take music's

    effects[5]->Stop();  // a free channel is used before anything else is taken over
    effects[0]->Play();
    EXPECT_EQ(audio->ChannelOf(*effects[0]), AudioSystem::kMusicChannels + 5);
    EXPECT_EQ(audio->playingCount(), AudioSystem::kChannels);
}

INSTANTIATE_TEST_SUITE_P(DummyDeviceAndNone, AudioSourceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Dummy" : "NoDevice"; });

TEST(AudioDevice, HeadlessUsesTheDummyDriverAndPlaysMonoAndStereoClips) {
    Runtime rt{Headless()};
    AudioOptions options;
    options.headless = true;
    AudioSystem& audio = AudioSystem::Install(rt, options);
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_EQ(audio.driverName(), "dummy");
    auto stereo = Tone(0.5, 2);
    for (AudioClip* clip : {rt.resources().Load<AudioClip>("coin"), stereo.get()}) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->channels());  // mono is converted, stereo is not
        AudioSource& s = rt.CreateObject("Source").AddComponent<AudioSource>();
        s.clip = clip;
        s.Play();
        EXPECT_TRUE(audio.DeviceIsPlaying(audio.ChannelOf(s)));
    }
}

// The windowed program opens the device after its first frame, so the first picture does not
// wait for the sound driver; what plays by then joins the device.
TEST(AudioDevice, ADeviceOpenedAfterTheFirstFrameTakesWhatAlreadyPlays) {
    Runtime rt{Headless()};
    AudioOptions options;
    options.headless = true;
    options.openAfterFirstFrame = true;
    AudioSystem& audio = AudioSystem::Install(rt, options);
    EXPECT_FALSE(audio.hasDevice());
    auto tone = Tone(2.0);
    AudioSource& s = rt.CreateObject("Source").AddComponent<AudioSource>();
    s.clip = tone.get();
    s.Play();
    rt.Tick(kFrame);
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_TRUE(audio.DeviceIsPlaying(audio.ChannelOf(s)));
    EXPECT_NEAR(s.time(), kFrame, 1e-6);
}

// A music track costs nothing until it first plays; then it is made over a few frames, during
// which it plays on the clock alone, and reaches the device where the clock has got to.
TEST(AudioDevice, AMusicTrackIsMadeWhenFirstPlayedAndThenReachesTheDevice) {
    Runtime rt{Headless()};
    AudioOptions options;
    options.headless = true;
    AudioSystem& audio = AudioSystem::Install(rt, options);
    ASSERT_TRUE(audio.hasDevice());
    AudioClip* clip = rt.resources().Load<AudioClip>("music_jungle");
    ASSERT_NE(clip, nullptr);
    const bool fresh = !clip->ready();  // another test in this process may have made it
    AudioSource& s = rt.CreateObject("Music").AddComponent<AudioSource>();
    s.clip = clip;
    s.category = AudioCategory::Music;
    s.loop = true;
    s.Play();
    const int channel = audio.ChannelOf(s);
    EXPECT_TRUE(s.isPlaying());
    int frames = 0;
    if (fresh) {
        EXPECT_FALSE(audio.DeviceIsPlaying(channel));
        rt.Tick(kFrame);
        ++frames;
        EXPECT_FALSE(clip->ready());  // a couple of bars, not the whole track in one frame
    }
    while (!audio.DeviceIsPlaying(channel) && frames < 120) {
        rt.Tick(kFrame);
        ++frames;
    }
    EXPECT_TRUE(clip->ready());
    EXPECT_TRUE(audio.DeviceIsPlaying(channel));
    EXPECT_LT(frames, 60);                         // within a second
    EXPECT_NEAR(s.time(), frames * kFrame, 1e-6);  // the clock went on meanwhile
    // Stopped while it is still being made, a track never reaches the device.
    AudioClip* other = rt.resources().Load<AudioClip>("music_desert");
    if (!other->ready()) {
        s.clip = other;
        s.Play();
        s.Stop();
        rt.Tick(kFrame);
        EXPECT_FALSE(audio.DeviceIsPlaying(channel));
    }
}

TEST(AudioDevice, ADeviceThatWillNotOpenFallsBackToTheDummyDriverWithAMessage) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MemoryLog log;
    {
        Runtime rt{Headless()};
        AudioOptions options;
        options.log = &log;  // a windowed run: the real driver is tried first
        AudioSystem& audio = rt.AddSubsystem(std::make_unique<AudioSystem>(rt, options));
        EXPECT_TRUE(audio.hasDevice());
        EXPECT_EQ(audio.driverName(), "dummy");
    }
    if (saved)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(log.Contains("no sound device", LogLevel::Warning));
}

// SDL's disk driver writes what the mixer makes to a file: the player's switches and a
// source's volume must show in it, not only in our bookkeeping.
class DiskDevice {
  public:
    DiskDevice()
        : path_(std::filesystem::temp_directory_path() /
                ("lanefire_audio_" + std::to_string(::getpid()) + ".raw")) {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        saved_ = driver ? std::optional<std::string>(driver) : std::nullopt;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    ~DiskDevice() {
        if (saved_)
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(path_);
    }
    // Plays the clip with the given settings until the device has written a fifth of a
    // second (or a generous time has passed), and returns the loudest sample it wrote. `away`:
    // the window stopped the frames before the play; `back`: it runs them again after it.
    int PeakHeard(const AudioClip& clip, bool effectsOn, float volume, bool away = false,
                  bool back = false) {
        {
            Runtime rt{Headless()};
            AudioOptions options;  // not headless: the driver named in the environment
            AudioSystem& audio = rt.AddSubsystem(std::make_unique<AudioSystem>(rt, options));
            rt.SetAudio(&audio);
            EXPECT_EQ(audio.driverName(), "disk");
            audio.setEffectsOn(effectsOn);
            AudioSource& s = rt.CreateObject("S").AddComponent<AudioSource>();
            s.clip = const_cast<AudioClip*>(&clip);
            s.setVolume(volume);
            s.loop = true;
            rt.SetFramesStopped(away);
            s.Play();
            if (back) rt.SetFramesStopped(false);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            std::error_code ec;
            while (std::filesystem::file_size(path_, ec) < 32 * 1024 &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(path_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_GE(bytes.size(), 32u * 1024);
        int peak = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t v;
            std::memcpy(&v, &bytes[i], 2);
            peak = std::max(peak, std::abs(int(v)));
        }
        return peak;
    }

  private:
    std::filesystem::path path_;
    std::optional<std::string> saved_;
};

TEST(AudioDevice, TheSwitchesAndVolumeActOnWhatTheDeviceMixes) {
    DiskDevice disk;
    const auto clip = Tone(1.0);  // peaks at 1980
    const int full = disk.PeakHeard(*clip, true, 1.0f);
    EXPECT_NEAR(full, 1980, 20);
    EXPECT_NEAR(disk.PeakHeard(*clip, true, 0.25f), full / 4, 20);
    EXPECT_EQ(disk.PeakHeard(*clip, false, 1.0f), 0);
}

// While the window stops the frames the device is held, so nothing sounds (a clip started
// meanwhile neither); with the frames back, it sounds again.
TEST(AudioDevice, StoppedFramesHoldTheDeviceAndTheirReturnLetsItGoOn) {
    DiskDevice disk;
    const auto clip = Tone(1.0);
    EXPECT_EQ(disk.PeakHeard(*clip, true, 1.0f, true), 0);
    EXPECT_NEAR(disk.PeakHeard(*clip, true, 1.0f, true, true), 1980, 20);
}

TEST(AudioDevice, ASecondRuntimeWhileTheDeviceIsTakenRunsWithoutOne) {
    Runtime first{Headless()}, second{Headless()};
    AudioOptions options;
    options.headless = true;
    AudioSystem& a = first.AddSubsystem(std::make_unique<AudioSystem>(first, options));
    first.SetAudio(&a);
    AudioSystem& b = second.AddSubsystem(std::make_unique<AudioSystem>(second, options));
    second.SetAudio(&b);
    EXPECT_TRUE(a.hasDevice());
    EXPECT_FALSE(b.hasDevice());
    const auto clip = Tone(0.1);
    AudioSource& s = second.CreateObject("S").AddComponent<AudioSource>();
    s.clip = clip.get();
    s.Play();
    int frames = 0;
    while (s.isPlaying() && frames < 100) {
        second.Tick(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 6);
}

TEST(AudioDevice, InstallRegistersEveryClipUnderItsName) {
    Runtime rt{Headless()};
    AudioOptions options;
    options.openDevice = false;
    AudioSystem::Install(rt, options);
    for (const char* name :
         {"gunshot", "crash", "coin", "explosion", "bomb_tick", "engine_hum", "purchase", "button",
          "hit", "blast", "low_health", "boss_warning", "win_sting", "loss_sting", "music_city",
          "music_desert", "music_jungle"}) {
        EXPECT_NE(rt.resources().Load<AudioClip>(name), nullptr) << name;
    }
    EXPECT_EQ(rt.resources().Load<AudioClip>("music_space"), nullptr);
    EXPECT_GE(rt.resources().Load<AudioClip>("music_city")->length(), 60.0);
}

}  // namespace
}  // namespace lf

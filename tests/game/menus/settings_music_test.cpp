// The settings screen and the music rotation: what a fresh install and a stored choice show, each
// change stored and acting on what is heard and seen, and the clip that plays next across
// players and scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "game/menus/music.h"
#include "game/menus/settings.h"
#include "game/support/game_test.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {
namespace {

class MenuAudioTest : public test::GameTest {
  protected:
    // The harness's mixer, which runs its sources on the engine clock without a device.
    AudioSystem& mixer() { return dynamic_cast<AudioSystem&>(engine().audio()); }
};

// ---------------------------------------------------------------------------------- settings

class SettingsTest : public MenuAudioTest {
  protected:
    // The screen's widgets and its Settings component, shown at once.
    Settings& Screen() {
        Settings* made = nullptr;
        Scene([&](Engine& e) {
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            auto widget = [&](const char* name) -> GameObject& {
                return e.CreateObject(name, &canvas.transform());
            };
            auto& s = canvas.AddComponent<Settings>();
            s.Music = widget("Music").AddComponent<Toggle>();
            s.Effect = widget("Effect").AddComponent<Toggle>();
            auto& d = widget("Quality").AddComponent<Dropdown>();
            std::vector<std::string> levels{"Low", "Medium", "High"};
            d.AddOptions(levels);
            s.qualityDrop = d;
            s.musicVolume = widget("Volume").AddComponent<Slider>();
            made = &s;
        });
        Frames(1);
        return *made;
    }
};

TEST_F(SettingsTest, ScreenShowsTheStoredSettings) {
    struct Case {
        const char* what;
        int music, effect, quality;
        float volume;
        bool musicOn, effectOn;
    };
    const Case cases[] = {
        {
            "nothing stored",
            -1,
            -1,
            -1,
            -1,
            false,
            false,
        },
        {"after the garage's first start", 3, 3, -1, 1, true, true},
        {"a stored choice", 0, 3, 2, 0.4f, false, true},
        {"a yes other than 3 reads as off", 1, 2, 1, 0.7f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        if (c.music >= 0) prefs.SetInt("Music", c.music);
        if (c.effect >= 0) prefs.SetInt("Effect", c.effect);
        if (c.quality >= 0) prefs.SetInt("Quality", c.quality);
        if (c.volume >= 0) prefs.SetFloat("MusicVolume", c.volume);
        Settings& s = Screen();
        EXPECT_EQ(s.Music->isOn(), c.musicOn);
        EXPECT_EQ(s.Effect->isOn(), c.effectOn);
        EXPECT_EQ(s.qualityDrop->value(), c.quality < 0 ? 0 : c.quality);
        EXPECT_FLOAT_EQ(s.musicVolume->value(), c.volume < 0 ? 0 : c.volume);
        // Showing the values stores nothing.
        EXPECT_EQ(prefs.HasKey("Quality"), c.quality >= 0);
    }
}

TEST_F(SettingsTest, EachChangeIsStoredAndActsAtOnce) {
    prefs.SetInt("Music", 3);
    prefs.SetInt("Effect", 3);
    prefs.SetFloat("MusicVolume", 1);
    Settings& s = Screen();

    s.Music->setIsOn(false);
    Frames(1);  // stored at the end of the frame of the press
    EXPECT_EQ(prefs.GetInt("Music"), 0);
    EXPECT_FALSE(mixer().musicOn());
    s.Music->setIsOn(true);
    Frames(1);
    EXPECT_EQ(prefs.GetInt("Music"), 3);
    EXPECT_TRUE(mixer().musicOn());

    s.Effect->setIsOn(false);
    Frames(1);
    EXPECT_EQ(prefs.GetInt("Effect"), 0);
    EXPECT_FALSE(mixer().effectsOn());
    EXPECT_FALSE(engine().graphics().particleEffectsOn());

    s.qualityDrop->setValue(1);
    EXPECT_EQ(prefs.GetInt("Quality"), 1);
    EXPECT_EQ(app.qualityLevel(), 1);
    EXPECT_EQ(engine().graphics().qualityLevel(), 1);

    s.musicVolume->setValue(0.25f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(mixer().musicVolume(), 0.25f);
}

TEST_F(SettingsTest, StoredSettingsAreAppliedAtStartUp) {
    prefs.SetInt("Music", 0);
    prefs.SetInt("Effect", 3);
    prefs.SetInt("Quality", 1);
    prefs.SetFloat("MusicVolume", 0.6f);
    ApplyStoredSettings(engine());
    EXPECT_FALSE(mixer().musicOn());
    EXPECT_TRUE(mixer().effectsOn());
    EXPECT_TRUE(engine().graphics().particleEffectsOn());
    EXPECT_FLOAT_EQ(mixer().musicVolume(), 0.6f);
    EXPECT_EQ(app.qualityLevel(), 1);
}

// -------------------------------------------------------------------------------- the music

class MusicTest : public MenuAudioTest {
  protected:
    // Clips of a tenth of a second, so a few frames play one through.
    MusicTest() {
        for (const char* name : {"A", "B", "C"})
            clips_.push_back(
                std::make_unique<AudioClip>(name, 1, 1000, std::vector<std::int16_t>(100, 0)));
    }

    Music& Player(int clipCount) {
        Music* made = nullptr;
        Scene([&](Engine& e) {
            GameObject& go = e.CreateObject("Music");
            go.AddComponent<AudioSource>().category = AudioCategory::Music;
            auto& m = go.AddComponent<Music>();
            for (int i = 0; i < clipCount; ++i) m.clips.push_back(clips_[i].get());
            made = &m;
        });
        Frames(1);
        return *made;
    }
    std::string Playing(Music& m) {
        AudioSource* s = m.source.get();
        return s && s->isPlaying() ? s->clip->name() : "-";
    }

  private:
    std::vector<std::unique_ptr<AudioClip>> clips_;
};

TEST_F(MusicTest, RotationGoesOnFromTheStoredClip) {
    prefs.SetInt("MusicClip", 2);
    Music& m = Player(3);
    EXPECT_EQ(Playing(m), "C");
    EXPECT_EQ(prefs.GetInt("MusicClip"), 0);
    Frames(6);  // C has ended: A follows
    EXPECT_EQ(Playing(m), "A");
    EXPECT_EQ(prefs.GetInt("MusicClip"), 1);

    // The next player, in the next scene, goes on with B; paused, the rotation still turns.
    Music& next = Player(3);
    EXPECT_EQ(Playing(next), "B");
    engine().time().setTimeScale(0);
    Frames(6);
    EXPECT_EQ(Playing(next), "C");
    EXPECT_EQ(prefs.GetInt("MusicClip"), 0);
}

TEST_F(MusicTest, OneClipReplaysAndAStaleIndexRestarts) {
    prefs.SetInt("MusicClip", 7);  // the list was longer once
    Music& m = Player(1);
    EXPECT_EQ(Playing(m), "A");
    EXPECT_EQ(prefs.GetInt("MusicClip"), 0);
    Frames(6);
    EXPECT_EQ(Playing(m), "A");
    EXPECT_EQ(prefs.GetInt("MusicClip"), 0);
}

TEST_F(MusicTest, SwitchesChangeWhatTheMixerPlays) {
    Music& m = Player(3);
    const int channel = mixer().ChannelOf(*m.source);
    ASSERT_GE(channel, 0);
    const float full = mixer().ChannelGain(channel);
    EXPECT_GT(full, 0);
    mixer().setMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(mixer().ChannelGain(channel), full * 0.5f);
    mixer().setMusicOn(false);
    EXPECT_EQ(mixer().ChannelGain(channel), 0);
    mixer().setEffectsOn(false);
    mixer().setMusicOn(true);
    EXPECT_GT(mixer().ChannelGain(channel), 0);  // the effects switch leaves the music alone
}

}  // namespace
}  // namespace lf

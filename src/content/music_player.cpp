#include "content/music_player.h"

#include <string>

#include "game/menus/music.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace lf::content {

namespace {
constexpr std::string_view kTracks[] = {"music_city", "music_desert", "music_jungle"};
// Under the effects: the music is a bed, the shots and crashes sit on top of it.
constexpr float kMusicVolume = 0.55f;
}  // namespace

void BuildMusicPlayer(GameObject& root) {
    auto& source = root.AddComponent<AudioSource>();
    source.category = AudioCategory::Music;
    source.setVolume(kMusicVolume);
    auto& music = root.AddComponent<Music>();
    for (std::string_view name : kTracks)
        if (AudioClip* clip = root.engine().resources().Load<AudioClip>(name))
            music.clips.push_back(clip);
}

void RegisterMusicTemplates(Resources& resources) {
    resources.RegisterPrefab(std::string(kLevelMusic), BuildMusicPlayer);
}

}  // namespace lf::content

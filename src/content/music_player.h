#pragma once
// The music players of the scenes: an object with a music source and the rotation through the
// game's three tracks (city, desert, jungle). The garage has its own; the level scene makes a
// copy of the "LevelMusic" template, named "LevelMusic(Clone)".

#include <string_view>

namespace lf {
class Engine;
class GameObject;
class Resources;
}  // namespace lf

namespace lf::content {

inline constexpr std::string_view kLevelMusic = "LevelMusic";

// Fills `root` with the music source and the rotation.
void BuildMusicPlayer(GameObject& root);
void RegisterMusicTemplates(Resources& resources);

}  // namespace lf::content

#pragma once
// The scenes of the menus, in build order: the start-up stand-in (the game's name for a moment,
// then the garage) and the garage itself (content/garage_scene.h).

namespace lf {
class Engine;
}

namespace lf::content {

void BuildStartupScene(Engine& engine);

// Seconds of real time the start-up scene shows the name.
inline constexpr float kStartupSeconds = 1.5f;

}  // namespace lf::content

#pragma once
// Stand-in start-up and garage scenes: the game's name for a moment, then the garage with the
// chosen car turning on a stand and a big PLAY button that loads the level scene.

namespace lf {
class Engine;
}

namespace lf::content {

void BuildStartupScene(Engine& engine);
void BuildGarageScene(Engine& engine);

// Seconds of real time the start-up scene shows the name.
inline constexpr float kStartupSeconds = 1.5f;

}  // namespace lf::content

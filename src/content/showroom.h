#pragma once
// A look-development scene, "Showroom": every vehicle model of the game side by side on a piece
// of city road under the level's camera angle, for checking looks and sizes at a glance.

namespace lf {
class Engine;
}

namespace lf::content {

inline constexpr const char* kShowroomScene = "Showroom";

void BuildShowroomScene(Engine& engine);

}  // namespace lf::content

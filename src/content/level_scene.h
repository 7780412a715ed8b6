#pragma once
// The level scene (build index 2): managers, pools, road sets, the player's spawn point, the
// chase camera rig and the interface.

namespace lf {
class Engine;
}

namespace lf::content {

void BuildLevelScene(Engine& engine);

// Where the chase camera sits relative to the car (the rig trails it by 14 m): high and wide
// enough that both outer lanes stay in a portrait picture at the car.
inline constexpr float kCameraHeight = 11.5f;
inline constexpr float kCameraPitch = 28.0f;
inline constexpr float kCameraFieldOfView = 70.0f;

}  // namespace lf::content

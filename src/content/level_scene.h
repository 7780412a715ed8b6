#pragma once
// The level scene (build index 2): managers, pools, road sets, the player's spawn point, the
// chase camera rig and the interface.

namespace lf {
class Engine;
}

namespace lf::content {

void BuildLevelScene(Engine& engine);

// Where the chase camera sits relative to the car (the rig trails it by 14 m): high and wide
// enough that both outer lanes stay in a portrait picture at the car. The field of view is
// vertical; on screens narrower than it allows for, it widens until the view spans at least
// kCameraMinWidthOfView degrees across (the outer lanes and the kerbs beside the car on a tall
// phone held upright).
inline constexpr float kCameraHeight = 19.0f;
inline constexpr float kCameraPitch = 39.0f;
inline constexpr float kCameraFieldOfView = 72.0f;
inline constexpr float kCameraMinWidthOfView = 48.0f;
// How far ahead of the car the aim point lies: the fight is in plain view, in front of the
// traffic coming out of the haze.
inline constexpr float kAimDistance = 55.0f;

}  // namespace lf::content

#pragma once
// The settings screen as a window over any screen: music and effects switches, the quality
// dropdown, the music volume slider and a button that closes it. The garage opens it from its
// settings button; the level's pause panel from its own.

namespace lf {
class Engine;
class GameObject;
class Transform;
}  // namespace lf

namespace lf::content {

// Builds the window (hidden) under `canvas` and returns it; show it with SetActive(true).
GameObject& BuildSettingsScreen(Engine& engine, Transform& canvas);

}  // namespace lf::content

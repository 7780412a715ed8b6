#pragma once
// A developer screen that lists the scenes of the build and loads the one tapped, by name
// (start it with --scene Scenes; --level N chooses the level the level scene plays).

namespace lf {
class Engine;
}

namespace lf::content {

void BuildSceneList(Engine& engine);

}  // namespace lf::content

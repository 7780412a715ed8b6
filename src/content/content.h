#pragma once
// The game's content: shared meshes and materials, every object template and the scenes in
// build order: "Startup" 0, "Garage" 1, "Level" 2, then the developer scenes "Gallery" (the
// render engineer's) and "Showroom". The app calls it once, after registering the tuning asset.

namespace lf {
class Engine;
}

namespace lf::content {

void RegisterContent(Engine& engine);

}  // namespace lf::content

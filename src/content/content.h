#pragma once
// The game's content: shared meshes and materials, every object template and the scenes in
// build order: "Startup" 0, "Garage" 1, "Level" 2, then the developer scenes "Gallery" (every
// material, effect and widget, to check the renderer by eye) and "Showroom". The app calls it
// once, after registering the tuning asset.

#include "content/startup_scene.h"

namespace lf {
class Engine;
}

namespace lf::content {

// What the command line changes in the content.
struct ContentOptions {
    bool developer = false;  // --dev: the garage shows its developer panel
    StartupOptions startup;
};

void RegisterContent(Engine& engine, const ContentOptions& options = {});

}  // namespace lf::content

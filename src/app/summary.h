#pragma once
// The one-line JSON summary that ends a headless run.

#include <string>

namespace lf {
class Runtime;
}

namespace lf::app {

// frames, game_seconds, real_seconds, scene, then the run's statistics ("spawned.Car" becomes
// "spawned": {"Car": ...}).
std::string SummaryLine(Runtime& runtime, double realSeconds);

}  // namespace lf::app

#pragma once
// The start-up scene (build index 0): the ad manager, which survives every later scene, the
// privacy question on the first start, and the logo before the garage.

#include "game/ads/ads_manager.h"

namespace lf {
class Engine;
}

namespace lf::content {

struct StartupOptions {
    Market market = Market::GooglePlay;  // the store this build is made for
};

void BuildStartupScene(Engine& engine, const StartupOptions& options);

// Seconds of play in a level from one interstitial to the next (the first may come after half
// of it), and the levels a new player wins before the first: the game first, then its ads.
inline constexpr float kDelayBetweenAds = 180;
inline constexpr int kLevelsWonBeforeInterstitials = 2;

}  // namespace lf::content

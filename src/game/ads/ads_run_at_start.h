#pragma once
// Asks for an interstitial when its screen starts, if the ad manager is there, its delay has
// run out and ads are enabled.

#include "game/ads/ads_manager.h"
#include "platform/object.h"

namespace lf {

class AdsRunAtStart : public Component {
  public:
    Location loc = Location::MainMenu;

    void Start() override;
};

}  // namespace lf

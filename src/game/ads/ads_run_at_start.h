#pragma once
// Asks for an interstitial when its screen starts, if the ad manager is there and one is due
// (its delay has run out, ads are enabled and the player has won enough levels).

#include "game/ads/ads_manager.h"
#include "platform/object.h"

namespace lf {

class AdsRunAtStart : public Component {
  public:
    Location loc = Location::MainMenu;

    void Start() override;
};

}  // namespace lf

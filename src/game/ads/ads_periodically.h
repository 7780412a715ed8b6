#pragma once
// Settings for interstitials shown at intervals on a screen. Nothing reads them: the ad
// manager's own delay spaces every interstitial, and a second clock per screen would only make
// the spacing harder to predict.

#include "game/ads/ads_manager.h"
#include "platform/object.h"

namespace lf {

class AdsPeriodically : public Component {
  public:
    bool showImmediate = false;
    float delayImmediate = 5;
    float timeToShowAds = 0;
    Location loc = Location::MainMenu;

  private:
    float initTimeToShowAds = 0;
};

}  // namespace lf

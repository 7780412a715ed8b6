/*
 * Tries an interstitial once at Start, checking first because ShowThreeAdsType skips the delay.
 */
#include "game/ads/ads_run_at_start.h"

namespace lf {

void AdsRunAtStart::Start() {
    AdsManager* ads = AdsManager::Instance(engine());
    if (ads && ads->InterstitialDue()) ads->ShowThreeAdsType();
}

}  // namespace lf

/*
 * Compares isAmazon with the ad manager's market once, in Start, and deactivates the object when
 * they disagree.
 */
#include "game/menus/amazon_switcher.h"

#include "game/ads/ads_manager.h"

namespace lf {

void AmazonSwitcher::Start() {
    AdsManager* ads = AdsManager::Instance(engine());
    const bool amazonBuild = ads && ads->market == Market::Amazon;
    if (isAmazon != amazonBuild) gameObject().SetActive(false);
}

}  // namespace lf

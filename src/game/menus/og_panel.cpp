/*
 * Opens the panel's links and asks for the rewarded video, going by the ad manager's market where
 * the stores differ.
 */
#include "game/menus/og_panel.h"

#include "game/ads/ads_manager.h"
#include "platform/app.h"
#include "platform/engine.h"

namespace lf {

void OgPanel::Start() {
    AdsManager* ads = AdsManager::Instance(engine());
    GameObject* rate = btnRate.get();
    if (!ads || !rate) return;
    // Any other market leaves the button as the scene set it.
    if (ads->market == Market::GooglePlay)
        rate->SetActive(true);
    else if (ads->market == Market::Amazon)
        rate->SetActive(false);
}

void OgPanel::OnBtnFb() {
    engine().app().OpenURL(fbLink);
}

void OgPanel::OnBtnVk() {
    engine().app().OpenURL(vkLink);
}

void OgPanel::OnBtnRate() {
    App& app = engine().app();
    app.OpenURL(std::string(appLinkPrefix) + std::string(app.identifier()));
}

void OgPanel::OnBtnMore() {
    AdsManager* ads = AdsManager::Instance(engine());
    // Without an ad manager the market is unknown, so no page opens; a market other than the two
    // below opens none either.
    if (!ads) return;
    if (ads->market == Market::GooglePlay)
        engine().app().OpenURL(googleLink);
    else if (ads->market == Market::Amazon)
        engine().app().OpenURL(amazonLink);
}

void OgPanel::OnBtnFreeCoins() {
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowAdsReward();
}

}  // namespace lf

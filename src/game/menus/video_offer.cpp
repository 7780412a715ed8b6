/*
 * Polls the ads manager after each frame's updates and touches the widgets only when the answer
 * differs from the one shown. Enabling forces a redraw, whatever was shown last.
 */
#include "game/menus/video_offer.h"

#include "game/ads/ads_manager.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lf {

void VideoOffer::OnEnable() {
    Refresh(true);
}

void VideoOffer::LateUpdate() {
    Refresh(false);
}

void VideoOffer::Refresh(bool force) {
    AdsManager* ads = AdsManager::Instance(engine());
    // Having no ads manager counts as no video ready.
    const int ready = ads && ads->CheckVideo() ? 1 : 0;
    if (!force && ready == shown_) return;
    shown_ = ready;
    if (GameObject* button = videoButton.get()) button->SetActive(ready == 1);
    if (Text* t = body.get()) t->setText(ready ? withVideo : withoutVideo);
    if (RectTransform* c = card.get())
        c->sizeDelta.y = ready ? cardHeightWithVideo : cardHeightWithout;
}

void VideoOffer::WatchVideo() {
    // The window closes even when there is no ads manager.
    gameObject().SetActive(false);
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowAdsReward();
}

}  // namespace lf

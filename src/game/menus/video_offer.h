#pragma once
// The "not enough coins" window's offer of free coins: beside the coin shop it offers a rewarded
// video, but only while one is ready; its text says what the window offers. The video pays
// through the garage menu, as the free-coins button's does.

#include <string>

#include "platform/object.h"

namespace lf {

class RectTransform;
class Text;

class VideoOffer : public Component {
  public:
    Ref<GameObject> videoButton;  // shown while a video is ready
    Ref<Text> body;
    std::string withVideo;     // what the window says with the video on offer
    std::string withoutVideo;  // and without it
    // The window's card grows by the button's room while the video is on offer.
    Ref<RectTransform> card;
    float cardHeightWithVideo = 0;
    float cardHeightWithout = 0;

    void OnEnable() override;
    void LateUpdate() override;
    // The video button: closes the window and starts the video.
    void WatchVideo();

  private:
    void Refresh(bool force);
    int shown_ = -1;  // 1 with the video on offer, 0 without, -1 not yet decided
};

}  // namespace lf

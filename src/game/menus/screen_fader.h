#pragma once
// The start-up scene's logo and privacy question. On the very first start the privacy panel
// asks whether ad partners may use the player's data for personalised ads; the answer is
// stored and handed to the ad manager. On every later start the stored answer is used and the
// panel stays hidden. Then the logo fades in, stays for showLogoDelay seconds, fades out, and
// the garage loads.
//
// Consent always follows the player's own answer, on every store's build: "GDPR" holds 1 after
// an accept and 0 after a refusal, and a later start passes exactly that. A store written
// before "GDPR" was kept everywhere ("PP" 1 without "GDPR") reads as a refusal, never as
// consent the player did not give.

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class AdsManager;
class Image;

class ScreenFader : public Component {
  public:
    float fadeSpeed = 1.5f;
    float showLogoDelay = 5;  // game seconds from the logo's start to its fade-out
    Ref<GameObject> panelPrivacy;
    Ref<AdsManager> adsm;
    Ref<Image> image;
    static constexpr Color32 colorWhite{255, 255, 255, 0};    // hidden
    static constexpr Color32 colorBlack{255, 255, 255, 255};  // shown
    bool up = true;
    bool go = false;

    ScreenFader();
    void Start() override;
    void Update() override;

    // The privacy panel's buttons.
    void Accept();
    void Renouncement();
    // Begins the fade-out (called by name after showLogoDelay seconds).
    void ShowLogo();

    // The consent a later start passes on, from the stored answer.
    static bool StoredConsent(int gdpr) { return gdpr != 0; }

  private:
    void Answered(bool consent);
    void Proceed(bool consent);
    bool loading_ = false;
};

}  // namespace lf

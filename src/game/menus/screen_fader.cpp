/*
 * Settles consent first, then runs the logo and loads the garage. Start goes straight to Proceed
 * when an answer is stored; otherwise it shows the panel, and a button gets there through
 * Answered. Proceed sets go, which lets Update move the logo's alpha, and books ShowLogo, which
 * turns the fade round by clearing up.
 */
#include "game/menus/screen_fader.h"

#include <algorithm>

#include "game/ads/ads_manager.h"
#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {

namespace {
constexpr std::string_view kGarage = "Garage";
constexpr float kGoneAlpha = 0.01f;  // the logo counts as gone at this share of full alpha
}  // namespace

ScreenFader::ScreenFader() {
    // Invoke in Proceed finds the method by this name, so the two strings must match.
    BindMethod("ShowLogo", &ScreenFader::ShowLogo);
}

void ScreenFader::Start() {
    image = GetComponent<Image>();
    if (Image* logo = image.get()) logo->setColor32(colorWhite);
    Prefs& prefs = engine().prefs();
    if (prefs.GetInt(SavedKeys::PP, 0) == 0) {
        if (GameObject* panel = panelPrivacy.get()) panel->SetActive(true);
        go = false;
        return;
    }
    Proceed(StoredConsent(prefs.GetInt(SavedKeys::GDPR, 0)));
}

void ScreenFader::Accept() {
    Answered(true);
}

void ScreenFader::Renouncement() {
    Answered(false);
}

void ScreenFader::Answered(bool consent) {
    // A second press would otherwise store another answer and initialise the ads again.
    if (go) return;  // the question is settled once
    Prefs& prefs = engine().prefs();
    prefs.SetInt(SavedKeys::PP, SavedKeys::kYes1);
    prefs.SetInt(SavedKeys::GDPR, consent ? SavedKeys::kYes1 : 0);
    Proceed(consent);
}

void ScreenFader::Proceed(bool consent) {
    if (AdsManager* ads = adsm.get()) ads->Init(consent);
    go = true;
    Invoke("ShowLogo", showLogoDelay);
    if (GameObject* panel = panelPrivacy.get()) panel->SetActive(false);
}

void ScreenFader::ShowLogo() {
    up = false;
}

void ScreenFader::Update() {
    Image* logo = image.get();
    if (!go || !logo) return;
    const Color32 target = up ? colorBlack : colorWhite;
    // Clamped because a factor above 1 would carry a channel past its target and out of 0 to 255.
    const float factor = std::clamp(fadeSpeed * engine().time().time(), 0.0f, 1.0f);
    const Color32 now = logo->color32();
    auto step = [factor](std::uint8_t from, std::uint8_t to) {
        // Cut toward zero, as the colour's channels are whole numbers.
        const float change = (static_cast<float>(to) - static_cast<float>(from)) * factor;
        return static_cast<std::uint8_t>(static_cast<int>(from + change));
    };
    const Color32 next{step(now.r, target.r), step(now.g, target.g), step(now.b, target.b),
                       step(now.a, target.a)};
    logo->setColor32(next);
    // The logo also starts at alpha 0, so up must be cleared before that counts as gone; loading_
    // keeps later frames from loading again. Alpha 2 passes (0.0078), 3 does not (0.0118).
    if (!up && !loading_ && next.a / 255.0f <= kGoneAlpha) {
        loading_ = true;
        engine().scenes().LoadScene(kGarage);
    }
}

}  // namespace lf

#include "game/run/coin_flight.h"

#include <algorithm>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {

namespace {
constexpr float kLandingPop = 0.25f;  // the balance's coin swells by this much as one lands
}

Vector2 CoinFlight::Centre(const RectTransform& rect) const {
    // A pinned rectangle's size is its sizeDelta; the pivot sits that share across it.
    const Vector2 size = rect.sizeDelta;
    return rect.anchoredPosition() +
           Vector2{(0.5f - rect.pivot.x) * size.x, (0.5f - rect.pivot.y) * size.y};
}

void CoinFlight::Play(int fromAmount, int toAmount) {
    Finish();
    fromAmount_ = fromAmount;
    toAmount_ = toAmount;
    landed_ = 0;
    elapsed_ = coins.empty() || toAmount <= fromAmount ? -1.0f : 0.0f;
    ShowAmount(0);
    if (!flying()) ShowAmount(static_cast<int>(coins.size()));
}

void CoinFlight::Finish() {
    if (!flying()) return;
    elapsed_ = -1;
    for (const Ref<RectTransform>& coin : coins)
        if (coin) coin->gameObject().SetActive(false);
    if (to) to->setLocalScale(Vector3::one());
    ShowAmount(static_cast<int>(coins.size()));
}

void CoinFlight::ShowAmount(int landed) {
    Text* text = balance.get();
    if (!text) return;
    const int count = std::max<int>(1, static_cast<int>(coins.size()));
    const long long span = static_cast<long long>(toAmount_) - fromAmount_;
    const long long shown = landed >= count ? toAmount_ : fromAmount_ + span * landed / count;
    text->setText(std::to_string(shown));
}

void CoinFlight::Update() {
    if (!flying()) return;
    RectTransform* start = from.get();
    RectTransform* end = to.get();
    if (!start || !end) return Finish();
    elapsed_ += engine().time().unscaledDeltaTime();
    const Vector2 a = Centre(*start);
    const Vector2 b = Centre(*end);
    // A quadratic curve through a point above the middle: the coins rise, then drop in.
    const Vector2 bow = (a + b) * 0.5f + Vector2{0, arc};
    int landed = 0;
    for (std::size_t i = 0; i < coins.size(); ++i) {
        RectTransform* coin = coins[i].get();
        const float t = (elapsed_ - spacingSeconds * static_cast<float>(i)) / flightSeconds;
        if (t >= 1) ++landed;
        if (!coin) continue;
        const bool inAir = t >= 0 && t < 1;
        if (coin->gameObject().activeSelf() != inAir) coin->gameObject().SetActive(inAir);
        if (!inAir) continue;
        const float u = 1 - t;
        const Vector2 at = a * (u * u) + bow * (2 * u * t) + b * (t * t);
        // Centred on its path, wherever its pivot lies.
        coin->setAnchoredPosition(at + coin->anchoredPosition() - Centre(*coin));
        const float size = 1 - 0.35f * t;  // it shrinks into the balance's coin
        coin->setLocalScale({size, size, 1});
    }
    if (landed > landed_) {
        landed_ = landed;
        ShowAmount(landed_);
        if (AudioSource* sound = landing.get()) sound->Play();
        end->setLocalScale(Vector3::one() * (1 + kLandingPop));
    }
    // The balance's coin settles back after each landing.
    const float scale = end->localScale().x;
    const float settle = 2.5f * engine().time().unscaledDeltaTime();
    if (scale > 1) end->setLocalScale(Vector3::one() * std::max(1.0f, scale - settle));
    if (landed_ >= static_cast<int>(coins.size())) Finish();
}

}  // namespace lf

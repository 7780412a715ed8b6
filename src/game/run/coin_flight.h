#pragma once
// Coins fly from the run's coin figure into the balance on an end panel, and the balance counts
// up as they land, so the player sees the run's reward arrive. It runs on real time, as the
// game is frozen under the panel. `from`, `to` and the coins are children of one rectangle,
// pinned at one anchor, so their positions compare; the coins are made with the panel and
// hidden between flights.

#include <vector>

#include "platform/object.h"

namespace lf {

class AudioSource;
class RectTransform;
class Text;

class CoinFlight : public Component {
  public:
    Ref<RectTransform> from;
    Ref<RectTransform> to;
    std::vector<Ref<RectTransform>> coins;
    Ref<Text> balance;
    Ref<AudioSource> landing;  // optional: a chink per coin that lands
    float flightSeconds = 0.55f;
    float spacingSeconds = 0.07f;  // from one coin's take-off to the next one's
    float arc = 160;               // how far above the straight line a coin's path bows

    // Shows `fromAmount` and counts up to `toAmount` as the coins land. A flight still under way
    // ends at once first, with its own total shown.
    void Play(int fromAmount, int toAmount);
    // Ends the flight now, with the final total shown.
    void Finish();
    bool flying() const { return elapsed_ >= 0; }

    void Update() override;

  private:
    void ShowAmount(int landed);
    Vector2 Centre(const RectTransform& rect) const;

    float elapsed_ = -1;
    int fromAmount_ = 0;
    int toAmount_ = 0;
    int landed_ = 0;
};

}  // namespace lf

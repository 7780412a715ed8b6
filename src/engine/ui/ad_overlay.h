#pragma once
// The simulated ad services in the frame loop, and the ad they put on screen.
//
// Each frame, before the game's own code, the services' clock moves on by the frame's real time
// and their due callbacks are delivered (so they always arrive between frames). While an ad is
// shown, a modal overlay covers the screen: "Advertisement", a countdown, and a close button
// once the ad has run; a rewarded video can be skipped before its end, which pays nothing. The
// game meanwhile is suspended and silent, as on a phone where the ad is an app of its own. The
// overlay is made of ordinary interface objects (named "Ad...") that survive scene changes, so a
// finger, the mouse or the autoplay bot press them alike, headless too. They are made once, when
// the overlay is installed, and hidden between ads: showing an ad makes nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/subsystem.h"
#include "engine/services/simulated_ads.h"
#include "platform/object.h"

namespace lf {

class Runtime;
class Text;
class Image;
class RectTransform;

class AdOverlay final : public Subsystem {
  public:
    // Names of the overlay's objects.
    static constexpr std::string_view kRootName = "AdOverlay";
    static constexpr std::string_view kCloseName = "AdClose";
    static constexpr std::string_view kSkipName = "AdSkip";
    static constexpr int kSortingOrder = 10000;  // above every screen of the game

    AdOverlay(Runtime& runtime, AdSettings settings, std::uint64_t seed);
    ~AdOverlay() override;
    // Adds the overlay with its simulated services and makes them the runtime's ad services.
    static AdOverlay& Install(Runtime& runtime, AdSettings settings, std::uint64_t seed);

    void BeginFrame(float unscaledDelta) override;

    // The run's figure of the ads shown of one service and kind ("ads.vendor.rewarded").
    static std::string_view StatKey(AdService service, AdKind kind);

    AdSimulation& simulation() { return simulation_; }
    const AdSimulation& simulation() const { return simulation_; }
    // The overlay's root while an ad is on screen, else null.
    GameObject* root() const;

  private:
    void Build();
    void Open(const ShownAd& ad);
    void Shut();
    void Refresh(const ShownAd& ad);
    void Report(const ShownAd& ad);

    Runtime& runtime_;
    AdSimulation simulation_;
    Ref<GameObject> root_;
    bool open_ = false;
    Ref<Text> service_;
    Ref<Text> product_;
    Ref<Text> line_;
    Ref<Image> art_;
    Ref<Image> action_;
    Ref<Text> countdown_;
    Ref<RectTransform> progress_;
    Ref<GameObject> close_;
    Ref<GameObject> skip_;
    float volumeBefore_ = 1;
    int openSerial_ = 0;
    static constexpr int kNothingShown = -2;
    int shownLeft_ = kNothingShown;  // the seconds the countdown shows; -1 once the ad is over
};

}  // namespace lf

#pragma once
// Game tests with the simulated ad services in the frame loop and an ad manager in the scene.

#include <string>

#include "engine/ui/ad_overlay.h"
#include "game/ads/ads_manager.h"
#include "game/menus/main_menu.h"
#include "game/support/game_test.h"
#include "platform/stats.h"

namespace lf::test {

class AdsTest : public GameTest {
  protected:
    static constexpr const char* kInterstitial = "video";
    static constexpr const char* kRewarded = "rewardedVideo";
    static constexpr float kDelay = 60;

    static AdSettings Settings() {
        AdSettings s;
        s.latency = 0.5;
        s.interstitialSeconds = 5;
        s.rewardedSeconds = 15;
        s.vendorPlacements = {{kInterstitial, AdKind::Interstitial}, {kRewarded, AdKind::Rewarded}};
        return s;
    }

    // The host's own ad services, with settings of the test's (ads do not end by themselves).
    AdsTest() : overlay_(*rt().GetSubsystem<AdOverlay>()) {
        UseParams();  // the garage menu shows the stored level
        sim().SetSettings(Settings());
    }

    AdSimulation& sim() { return overlay_.simulation(); }
    AdOverlay& overlay() { return overlay_; }

    // A scene with the manager, a bare garage menu that takes the rewards, and whatever `more`
    // adds.
    AdsManager& Build(Market market, float delay = kDelay,
                      std::function<void(Engine&)> more = nullptr) {
        Scene([=, this](Engine& e) {
            e.CreateObject("Garage").AddComponent<MainMenu>();
            AdsManager& ads = e.CreateObject("AdsManager").AddComponent<AdsManager>();
            ads.market = market;
            ads.vendorGameId = "4511023";
            ads.vendorDefaultZone = kInterstitial;
            ads.vendorZoneV4VC = kRewarded;
            ads.delayBetweenAds = delay;
            manager_ = &ads;
            if (more) more(e);
        });
        return *manager_;
    }

    // Init, then long enough for the services to start and load or cache both kinds.
    void Ready(AdsManager& ads, bool consent = true) {
        ads.Init(consent);
        Seconds(2);
    }

    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // Lets the ad on screen run its length and closes it, then a frame for the callbacks.
    void WatchAndClose() {
        ASSERT_NE(sim().shown(), nullptr);
        while (!sim().shown()->over()) Frames(1);
        ASSERT_TRUE(sim().Close());
        Frames(1);
    }

    int Vendor(std::string_view event) const {
        return overlay_.simulation().Count(AdService::Vendor, event);
    }
    int Second(std::string_view event) const {
        return overlay_.simulation().Count(AdService::SecondNetwork, event);
    }
    // Rewarded videos paid for, in coins.
    int Coins() { return prefs.GetInt("TotalCoins"); }
    int VendorRecords() const {
        int n = 0;
        for (const AdRecord& r : overlay_.simulation().records())
            if (r.service == AdService::Vendor) ++n;
        return n;
    }

    AdOverlay& overlay_;
    AdsManager* manager_ = nullptr;
};

}  // namespace lf::test

#pragma once
// The single owner of advertising. It lives on an object of the start-up scene and survives
// every scene change; a second copy made by a later scene destroys itself. It initialises the
// vendor ad service and the second network with the player's consent, keeps a delay between
// interstitials, tries first the service not used last and falls back to the other, and pays
// for rewarded videos watched to the end: through the garage menu, or in a level through the
// score manager when the player asked to double the run's coins.
//
// Interstitials come at a player's pace: none until the player has won a couple of levels,
// and then at most one per delayBetweenAds seconds of play. The delay counts unpaused real time
// in a level (AdsPlayClock), not the garage, a paused run or an end panel, so that time spent
// in the menus never brings the next interstitial closer.
//
// Which services are used depends on the store the build is made for: the Amazon build never
// touches the vendor service.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/object.h"

namespace lf {

// The store a build is made for.
enum class Market { GooglePlay, Amazon, AppStore };
// An ad service: the vendor's, a spare network that never has an ad, the second network.
enum class Ads { VendorService, SpareNetwork, SecondNetwork };
// Where an ad component sits; stored by the components, read by nothing.
enum class Location { MainMenu, Garage, Loading, Pause, Death, InGame };

class AdsManager : public Component, public VendorAdsListener, public SecondNetworkListener {
  public:
    // ---- set in the scene ----
    Market market = Market::GooglePlay;
    std::string vendorGameId;
    std::string vendorZoneV4VC;     // the vendor's rewarded-video placement
    std::string vendorDefaultZone;  // the vendor's interstitial placement
    float delayBetweenAds = 0;      // seconds of play from one interstitial to the next
    // Interstitials wait until the stored level shows this many levels won (0: no wait).
    int levelsWonBeforeInterstitials = 0;

    // ---- state ----
    Ads curAdsId = Ads::VendorService;      // tried first for the next interstitial
    Ads curAdsV4VCId = Ads::VendorService;  // tried first for the next rewarded video
    float timeToShowAdsDelay = 0;           // seconds of play before an interstitial may show
    bool adsEnabled = false;                // set by Init, never cleared
    bool vendorZoneIsReady = false;
    bool vendorZoneV4VCIsReady = false;
    int rewardType = -1;  // stored only: every watched video pays the same

    // The live manager of this engine, or null.
    static AdsManager* Instance(Engine& engine);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Starts both services with the player's consent to personalised ads.
    void Init(bool g);
    // An interstitial if the delay has run out, ads are enabled and the player has won enough
    // levels; true if one started now.
    bool ShowAds();
    // Whether ShowAds() would try the services now (AdsRunAtStart asks the same).
    bool InterstitialDue();
    // Real seconds of unpaused play in a level, counted off the delay once ads are enabled.
    void CountPlayTime(float seconds);
    // The fallback chain for interstitials, without the delay and enabled checks.
    bool ShowThreeAdsType();
    // One service directly: 0 vendor interstitial, 1 second-network interstitial, 3 vendor
    // rewarded video, 4 second-network rewarded video; other numbers do nothing.
    void ShowAds(int num);
    bool ShowAdsReward() { return ShowAdsReward(-1); }
    // The fallback chain for rewarded videos; true if one started.
    bool ShowAdsReward(int type);

    bool ShowVendorAd();
    bool ShowSecondNetwork();
    bool ShowSpareNetwork();
    bool ShowVendorReward();
    bool ShowSecondNetworkReward();
    bool ShowSpareNetworkReward();

    // Pays the player for a watched rewarded video, through the garage menu if it is there.
    void Reward();
    // Whether a rewarded video is ready on either service.
    bool CheckVideo();
    // Logs when the vendor's interstitial has gone (CheckAdsIE).
    void CheckAds();
    bool MarketUsingVendorAds() const { return market != Market::Amazon; }

    // ---- the vendor service's callbacks ----
    void OnVendorInitComplete() override;
    void OnVendorInitFailed(VendorInitError error, std::string_view message) override;
    void OnVendorAdLoaded(std::string_view placementId) override;
    void OnVendorAdFailedToLoad(std::string_view placementId, VendorLoadError error,
                                std::string_view message) override;
    void OnVendorShowFailure(std::string_view placementId, VendorShowError error,
                             std::string_view message) override;
    void OnVendorShowStart(std::string_view placementId) override;
    void OnVendorShowClick(std::string_view placementId) override;
    void OnVendorShowComplete(std::string_view placementId, VendorShowCompletion state) override;

    // ---- the second network's events ----
    void SecondNetwork_didInitialize(bool status) override;
    void didCompleteRewardedVideo(std::string_view location, int reward) override;
    void didDismissInterstitial(std::string_view location) override;
    void didDismissRewardedVideo(std::string_view location) override;
    void didCloseSecondNetwork(std::string_view location) override;

    // The markers that name a service in the log.
    static constexpr std::string_view kVendorMarker = "VS";
    static constexpr std::string_view kSecondMarker = "SN";

  private:
    Routine CheckAdsIE();
    void Say(std::initializer_list<std::string_view> parts);

    bool duplicate_ = false;  // a second copy, destroying itself
    bool subscribed_ = false;
};

}  // namespace lf

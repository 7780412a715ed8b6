/*
 * Shows interstitials and rewarded videos from two ad services, taking turns between them and
 * falling back to the other when one has nothing to show. One manager lives across scenes. Init
 * starts the services and opens the gate for interstitials, which also wait for a countdown and
 * for the player's progress. The services answer through callbacks, which mark the vendor's
 * placements ready, pay rewards and fetch the next ad.
 */
#include "game/ads/ads_manager.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/core/saved_keys.h"
#include "game/menus/main_menu.h"
#include "game/run/score_manager.h"
#include "platform/engine.h"
#include "platform/fixed_text.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/stats.h"

namespace lf {

// The engine's live manager: the first one made, since a copy made later destroys itself. It
// says so in Awake, so asking costs no search, with a manager or without one.
AdsManager* AdsManager::Instance(Engine& engine) {
    return engine.CachedInstance<AdsManager>();
}

// A duplicate raises its flag before it is destroyed, because OnEnable and OnDestroy test that
// flag to leave the live manager's registrations alone. Nothing may touch the members after
// DestroyImmediate.
void AdsManager::Awake() {
    if (AdsManager* live = Instance(engine()); live && live != this) {
        duplicate_ = true;
        engine().DestroyImmediate(gameObject());
        return;
    }
    engine().scenes().DontDestroyOnLoad(gameObject());
    engine().SetCachedInstance(this);
    // The run's figure exists from the start, so the first reward in play makes no new key.
    engine().stats().Add("ads.rewards", 0);
}

void AdsManager::OnEnable() {
    if (duplicate_) return;
    engine().secondNetwork().Subscribe(this);
    subscribed_ = true;
}

void AdsManager::OnDisable() {
    // Only a manager that did subscribe unsubscribes, which also covers the duplicate.
    if (!subscribed_) return;
    engine().secondNetwork().Unsubscribe(this);
    subscribed_ = false;
}

void AdsManager::OnDestroy() {
    if (duplicate_) return;
    // Initialize, Load and Show were each given this object as their listener, so the vendor
    // service has to drop it before it is gone.
    engine().vendorAds().Forget(this);
    if (Instance(engine()) == this) engine().SetCachedInstance<AdsManager>(nullptr);
}

void AdsManager::CountPlayTime(float seconds) {
    // The countdown stands still until Init has run. It is clamped so that it ends at exactly 0,
    // the value InterstitialDue compares with: 0.01 left less a frame of 0.016 gives 0, not
    // -0.006.
    if (adsEnabled && timeToShowAdsDelay > 0)
        timeToShowAdsDelay = std::max(0.0f, timeToShowAdsDelay - seconds);
}

// Built in place: the services' callbacks come in the middle of play.
void AdsManager::Say(std::initializer_list<std::string_view> parts) {
    FixedText<160> line;
    for (std::string_view part : parts) line.Append(part);
    engine().log().Info(line);
}

// ============================================================================ start

void AdsManager::Init(bool g) {
    if (MarketUsingVendorAds()) {
        VendorAds& vendor = engine().vendorAds();
        if (g) {
            // The consent has to be set before Initialize, so that the service starts with it.
            VendorMetaData gdpr("gdpr");
            gdpr.Set("consent", "true");
            vendor.SetMetaData(gdpr);
        }
        vendor.Initialize(vendorGameId, false, this);
    }
    // The first interstitial comes after half the usual wait: a delayBetweenAds of 60 would start
    // the countdown at 30.
    timeToShowAdsDelay = delayBetweenAds * 0.5f;
    engine().secondNetwork().SetPIDataUseConsent(g ? DataUseConsent::YesBehavioral
                                                   : DataUseConsent::NoBehavioral);
    adsEnabled = true;
}

// ============================================================================ interstitials

bool AdsManager::InterstitialDue() {
    if (timeToShowAdsDelay != 0 || !adsEnabled) return false;
    // A new player meets the game before its ads.
    return engine().prefs().GetInt(StaticParams::CurrentLevel, 0) >= levelsWonBeforeInterstitials;
}

bool AdsManager::ShowAds() {
    // The services are not asked at all until an interstitial is due, so an early call neither
    // changes the turn nor logs a miss.
    return InterstitialDue() && ShowThreeAdsType();
}

bool AdsManager::ShowThreeAdsType() {
    // The service whose turn it is goes first, and the other is tried only if it returns false.
    // After a vendor ad the turn passes to the second network; if that has nothing cached, the
    // vendor is asked again. When both refuse, the turn and the countdown stay as they were, so
    // the next call may try at once.
    bool shown = curAdsId == Ads::VendorService ? (ShowVendorAd() || ShowSecondNetwork())
                                                : (ShowSecondNetwork() || ShowVendorAd());
    if (!shown) Say({"No Ads, sorry"});
    return shown;
}

// True means that the show was asked for; how it went arrives later through the OnVendorShow
// callbacks. The turn and the countdown change here already, without waiting for them.
bool AdsManager::ShowVendorAd() {
    if (!MarketUsingVendorAds() || !vendorZoneIsReady) return false;
    Say({kVendorMarker});
    engine().vendorAds().Show(vendorDefaultZone, this);
    curAdsId = Ads::SecondNetwork;
    timeToShowAdsDelay = delayBetweenAds;
    CheckAds();
    return true;
}

bool AdsManager::ShowSecondNetwork() {
    SecondNetwork& network = engine().secondNetwork();
    if (!network.HasInterstitial(SecondNetwork::kDefaultLocation)) {
        // A miss asks for an ad to be cached for a later call, and returns false so that the
        // caller can turn to the vendor meanwhile.
        network.CacheInterstitial(SecondNetwork::kDefaultLocation);
        return false;
    }
    Say({kSecondMarker});
    network.ShowInterstitial(SecondNetwork::kDefaultLocation);
    curAdsId = Ads::VendorService;
    timeToShowAdsDelay = delayBetweenAds;
    return true;
}

bool AdsManager::ShowSpareNetwork() {
    return false;
}

// Picks one service by number, without the InterstitialDue test and without a fallback. An
// interstitial shown this way still passes the turn and restarts the countdown. Numbers not
// listed, 2 among them, do nothing.
void AdsManager::ShowAds(int num) {
    switch (num) {
        case 0:
            ShowVendorAd();
            break;
        case 1:
            ShowSecondNetwork();
            break;
        case 3:
            ShowVendorReward();
            break;
        case 4:
            ShowSecondNetworkReward();
            break;
        default:
            break;
    }
}

void AdsManager::CheckAds() {
    StartRoutine(CheckAdsIE());
}

Routine AdsManager::CheckAdsIE() {
    // The wait runs in real time, so slowed or stopped game time does not stretch it. After that
    // the vendor is polled once a frame, and the routine ends with a log line.
    co_await WaitForSecondsRealtime{5};
    while (engine().vendorAds().isShowing()) co_await NextFrame{};
    Say({kVendorMarker, "_DOWN"});
}

// ============================================================================ rewarded videos

bool AdsManager::ShowAdsReward(int type) {
    // Rewarded videos keep a turn of their own in curAdsV4VCId and leave the interstitial
    // countdown alone, so watching one does not put off the next interstitial.
    rewardType = type;
    bool shown = curAdsV4VCId == Ads::VendorService
                     ? (ShowVendorReward() || ShowSecondNetworkReward())
                     : (ShowSecondNetworkReward() || ShowVendorReward());
    if (!shown) Say({"Fail"});
    return shown;
}

bool AdsManager::ShowVendorReward() {
    if (!MarketUsingVendorAds() || !vendorZoneV4VCIsReady) return false;
    engine().vendorAds().Show(vendorZoneV4VC, this);
    curAdsV4VCId = Ads::SecondNetwork;
    return true;
}

bool AdsManager::ShowSecondNetworkReward() {
    SecondNetwork& network = engine().secondNetwork();
    // Rewarded videos are cached at the network's start and after each dismissal, so a miss here
    // only reports false.
    if (!network.HasRewardedVideo(SecondNetwork::kDefaultLocation)) return false;
    network.ShowRewardedVideo(SecondNetwork::kDefaultLocation);
    curAdsV4VCId = Ads::VendorService;
    return true;
}

bool AdsManager::ShowSpareNetworkReward() {
    return false;
}

// The garage pays its free coins; in a level, the score manager pays a doubled run when the
// video was asked for that.
void AdsManager::Reward() {
    // A garage in the scene takes the reward before any score manager is looked for.
    // PayDoubleCoins does its paying inside the condition; if it returns false, the method leaves
    // before the counter, so ads.rewards counts only rewards that were handed on.
    if (MainMenu* garage = engine().FindObjectOfType<MainMenu>()) {
        garage->RewardPlayer();
    } else if (ScoreManager* score = engine().FindObjectOfType<ScoreManager>();
               !score || !score->PayDoubleCoins()) {
        Say({"Reward: no garage here, nothing paid"});
        return;
    }
    engine().stats().Add("ads.rewards");
}

bool AdsManager::CheckVideo() {
    // These are the same tests that the two reward methods make before showing, so the answer
    // comes without starting a video or passing the turn.
    if (MarketUsingVendorAds() && vendorZoneV4VCIsReady) return true;
    return engine().secondNetwork().HasRewardedVideo(SecondNetwork::kDefaultLocation);
}

// ============================================================================ vendor callbacks

void AdsManager::OnVendorInitComplete() {
    Say({kVendorMarker, " started"});
    // Both placements are requested as soon as the service is up. Their ready flags wait for
    // OnVendorAdLoaded, and until then the vendor's show methods return false.
    engine().vendorAds().Load(vendorDefaultZone, this);
    engine().vendorAds().Load(vendorZoneV4VC, this);
}

void AdsManager::OnVendorInitFailed(VendorInitError error, std::string_view message) {
    Say({"Init Failed: [", NameOf(error), "]: ", message});
}

void AdsManager::OnVendorAdLoaded(std::string_view placementId) {
    Say({"Load Success: ", placementId});
    if (placementId == vendorDefaultZone)
        vendorZoneIsReady = true;
    else if (placementId == vendorZoneV4VC)
        vendorZoneV4VCIsReady = true;
}

void AdsManager::OnVendorAdFailedToLoad(std::string_view placementId, VendorLoadError error,
                                        std::string_view message) {
    Say({"Load Failed: [", NameOf(error), ":", placementId, "] ", message});
}

void AdsManager::OnVendorShowFailure(std::string_view, VendorShowError error,
                                     std::string_view message) {
    Say({"OnVendorShowFailure [", NameOf(error), "] ", message});
}

void AdsManager::OnVendorShowStart(std::string_view placementId) {
    Say({"OnVendorShowStart ", placementId});
}

void AdsManager::OnVendorShowClick(std::string_view placementId) {
    Say({"OnVendorShowClick ", placementId});
}

void AdsManager::OnVendorShowComplete(std::string_view placementId, VendorShowCompletion state) {
    const FixedText<63> id(placementId);  // the service's string may not outlive Reward()
    Say({"OnVendorShowComplete [", NameOf(state), "] ", id});
    // Only a rewarded video watched to its end pays. One that ended in another state pays nothing,
    // but its placement is still reloaded below.
    if (state == VendorShowCompletion::Completed && id == vendorZoneV4VC) Reward();
    // The flag is cleared before Load, since a load callback arriving during that call would
    // otherwise have its true overwritten.
    if (id == vendorDefaultZone)
        vendorZoneIsReady = false;
    else if (id == vendorZoneV4VC)
        vendorZoneV4VCIsReady = false;
    engine().vendorAds().Load(id, this);
}

// ============================================================================ second network

void AdsManager::SecondNetwork_didInitialize(bool) {
    Say({kSecondMarker, " started"});
    SecondNetwork& network = engine().secondNetwork();
    network.CacheRewardedVideo(SecondNetwork::kDefaultLocation);
    network.CacheInterstitial(SecondNetwork::kDefaultLocation);
}

void AdsManager::didCompleteRewardedVideo(std::string_view, int) {
    // The amount the network passes is not used: Reward decides what is paid. Fetching the next
    // video is left to the dismissal callback.
    Reward();
}

void AdsManager::didDismissInterstitial(std::string_view) {
    // The interstitial just closed is used up, so its successor is fetched now, to be there when
    // the network's turn comes round again.
    engine().secondNetwork().CacheInterstitial(SecondNetwork::kDefaultLocation);
}

void AdsManager::didDismissRewardedVideo(std::string_view) {
    engine().secondNetwork().CacheRewardedVideo(SecondNetwork::kDefaultLocation);
}

void AdsManager::didCloseSecondNetwork(std::string_view) {
    Say({kSecondMarker, "_DOWN"});
}

}  // namespace lf

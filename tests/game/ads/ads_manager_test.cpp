// The ad manager: consent, the delay between interstitials (counted in play) and the levels a
// new player wins first, alternation and fallback between the two services, rewarded videos and
// their payout, the direct shows, one manager per game.

#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include "game/ads/ads_fixture.h"
#include "game/ads/ads_play_clock.h"
#include "game/ads/ads_run_at_start.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace lf {
namespace {

using test::AdsTest;

// The simulation's records grow across all six cases, because one simulation serves the whole
// test. Each case is therefore judged by how much the counts have risen since the case before it.
TEST_F(AdsTest, ConsentReachesTheServicesOfEachMarket) {
    struct Case {
        Market market;
        bool consent;
        // A refusal hands the vendor no record at all, rather than one that says false, so both
        // refusal rows for the vendor's markets expect 0.
        int metaData;      // consent records handed to the vendor service
        int initialise;    // vendor initialisations
        const char* data;  // what the second network is told
    };
    const Case cases[] = {
        {Market::GooglePlay, true, 1, 1, "YesBehavioral"},
        {Market::GooglePlay, false, 0, 1, "NoBehavioral"},
        {Market::AppStore, true, 1, 1, "YesBehavioral"},
        {Market::AppStore, false, 0, 1, "NoBehavioral"},
        {Market::Amazon, true, 0, 0, "YesBehavioral"},
        {Market::Amazon, false, 0, 0, "NoBehavioral"},
    };
    int metaBefore = 0, initBefore = 0;
    for (const Case& c : cases) {
        AdsManager& ads = Build(c.market);
        ads.Init(c.consent);
        SCOPED_TRACE(std::string(c.consent ? "consent" : "refusal") + " on market " +
                     std::to_string(static_cast<int>(c.market)));
        EXPECT_EQ(Vendor("SetMetaData") - metaBefore, c.metaData);
        EXPECT_EQ(Vendor("Initialize") - initBefore, c.initialise);
        // Read straight after Init, before any frame runs, so a later start or load record cannot
        // take the last place from the consent record.
        EXPECT_EQ(sim().records().back().event, "SetPIDataUseConsent");
        EXPECT_EQ(sim().records().back().detail.view(), c.data);
        EXPECT_TRUE(ads.adsEnabled);
        metaBefore = Vendor("SetMetaData");
        initBefore = Vendor("Initialize");
        rt().Shutdown();  // the next case builds a fresh manager
    }
    // By the table two SetMetaData and four Initialize records exist by now, and their details
    // must be the same whichever market or answer produced them.
    for (const AdRecord& r : sim().records()) {
        if (r.event == "SetMetaData") {
            EXPECT_EQ(r.detail.view(), "gdpr consent=true");
        } else if (r.event == "Initialize") {
            EXPECT_EQ(r.detail.view(), "4511023 live");
        }
    }
}

// The delay counts play: real time in a scene with the play clock, while the game runs. The
// first interstitial may come after half of it.
TEST_F(AdsTest, TheFirstInterstitialWaitsHalfTheDelayOfPlay) {
    AdsManager& ads = Build(Market::GooglePlay, kDelay, [](Engine& e) {
        e.CreateObject("Clock").AddComponent<AdsPlayClock>();
    });
    EXPECT_FALSE(ads.ShowAds()) << "nothing before Init";
    Seconds(2);
    ads.Init(true);
    EXPECT_FLOAT_EQ(ads.timeToShowAdsDelay, 30);
    // Time scale 2 plays twice as fast, but the delay counts the real seconds of it.
    rt().time().setTimeScale(2);
    Seconds(29.5f);
    EXPECT_FALSE(ads.ShowAds());
    EXPECT_EQ(Vendor("Show") + Second("ShowInterstitial"), 0) << "a refused call tries nothing";

    // Paused: the delay does not move.
    rt().time().setTimeScale(0);
    float left = ads.timeToShowAdsDelay;
    Seconds(10);
    EXPECT_FLOAT_EQ(ads.timeToShowAdsDelay, left);

    rt().time().setTimeScale(1);
    Seconds(0.6f);
    EXPECT_EQ(ads.timeToShowAdsDelay, 0) << "clamped at exactly 0";
    EXPECT_TRUE(ads.ShowAds());
    EXPECT_FLOAT_EQ(ads.timeToShowAdsDelay, kDelay) << "an interstitial restarts the full delay";
}

// Without the play clock (the garage, the start-up) the delay stands still however long the
// player stays; a frame that stalls counts only as much as a frame of game time may.
TEST_F(AdsTest, OnlyPlayInALevelBringsTheNextInterstitialCloser) {
    AdsManager& ads = Build(Market::GooglePlay);
    Ready(ads);
    rt().time().setTimeScale(2);
    Seconds(120);
    EXPECT_FLOAT_EQ(ads.timeToShowAdsDelay, kDelay / 2);
    rt().scenes().AddToBuild(
        "Play", [](Engine& e) { e.CreateObject("Clock").AddComponent<AdsPlayClock>(); });
    rt().scenes().LoadScene("Play");
    Frames(1);
    const float before = ads.timeToShowAdsDelay;
    rt().Tick(5.0);  // a stall of five seconds
    EXPECT_NEAR(before - ads.timeToShowAdsDelay, 1.0f / 3, 1e-4f);
}

// A new player wins the set number of levels before the first interstitial: ShowAds and
// AdsRunAtStart both wait, direct shows and rewarded videos do not.
TEST_F(AdsTest, InterstitialsWaitForTheLevelsANewPlayerWins) {
    AdsManager& ads = Build(Market::GooglePlay, 0);
    ads.levelsWonBeforeInterstitials = 2;
    Ready(ads);
    for (int won : {0, 1}) {
        prefs.SetInt("CurrentLevel", won);
        EXPECT_FALSE(ads.InterstitialDue()) << won;
        EXPECT_FALSE(ads.ShowAds()) << won;
    }
    EXPECT_EQ(Vendor("Show") + Second("ShowInterstitial"), 0);
    ASSERT_TRUE(ads.ShowAdsReward()) << "rewarded videos are the player's own choice";
    WatchAndClose();
    ads.ShowAds(1);
    EXPECT_NE(sim().shown(), nullptr) << "a direct show skips every check";
    WatchAndClose();
    ads.timeToShowAdsDelay = 0;
    prefs.SetInt("CurrentLevel", 2);
    EXPECT_TRUE(ads.InterstitialDue());
    EXPECT_TRUE(ads.ShowAds());
}

// A delay of 0 keeps the timer out of the way, so the order of services depends on the rotation
// alone.
TEST_F(AdsTest, InterstitialsAlternateBetweenTheServices) {
    AdsManager& ads = Build(Market::GooglePlay, 0);
    Ready(ads);
    ASSERT_TRUE(ads.vendorZoneIsReady);
    ASSERT_TRUE(sim().network().HasInterstitial(SecondNetwork::kDefaultLocation));

    const AdService expected[] = {AdService::Vendor, AdService::SecondNetwork, AdService::Vendor,
                                  AdService::SecondNetwork};
    for (AdService service : expected) {
        ASSERT_TRUE(ads.ShowAds());
        ASSERT_NE(sim().shown(), nullptr);
        EXPECT_EQ(sim().shown()->service, service);
        WatchAndClose();
        // The simulated latency is half a second, so a full second is enough for the service to be
        // ready when its turn comes round again.
        Seconds(1);  // the shown service loads or caches again
    }
    // curAdsId names the service to be tried first next time. After four shows the turn is back
    // where it began.
    EXPECT_EQ(ads.curAdsId, Ads::VendorService);
}

TEST_F(AdsTest, AnInterstitialFallsBackToTheOtherServiceAndSaysSoWhenBothHaveNone) {
    AdsManager& ads = Build(Market::GooglePlay, 0);
    Seconds(2);  // the second network starts and caches with a full fill
    AdSettings none = Settings();
    none.fill = 0;
    sim().SetSettings(none);
    ads.Init(true);
    Seconds(2);
    ASSERT_FALSE(ads.vendorZoneIsReady) << "the vendor found no ad";

    ASSERT_TRUE(ads.ShowAds()) << "the vendor is tried first, the second network shows";
    EXPECT_EQ(sim().shown()->service, AdService::SecondNetwork);
    EXPECT_EQ(ads.curAdsId, Ads::VendorService);
    WatchAndClose();
    Seconds(1);  // the network caches again, and finds nothing

    int cacheRequests = Second("CacheInterstitial");
    EXPECT_FALSE(ads.ShowAds());
    EXPECT_TRUE(log.Contains("No Ads, sorry"));
    EXPECT_EQ(Second("CacheInterstitial"), cacheRequests + 1)
        << "an empty network is asked to cache";
}

TEST_F(AdsTest, AnAmazonBuildNeverTouchesTheVendorService) {
    AdsManager& ads = Build(Market::Amazon, 0);
    Ready(ads);
    EXPECT_TRUE(ads.CheckVideo()) << "the second network's cached video";
    ASSERT_TRUE(ads.ShowAds());
    EXPECT_EQ(sim().shown()->service, AdService::SecondNetwork);
    WatchAndClose();
    ASSERT_TRUE(ads.ShowAdsReward());
    EXPECT_EQ(sim().shown()->service, AdService::SecondNetwork);
    WatchAndClose();
    // Only one frame has passed since the video was closed, while caching takes half a second, or
    // 30 frames.
    EXPECT_FALSE(ads.CheckVideo()) << "the next video is still being cached";
    // 0 and 3 are the numbers of the vendor's interstitial and rewarded video, which must do
    // nothing on this market.
    ads.ShowAds(0);
    ads.ShowAds(3);
    ads.vendorZoneIsReady = ads.vendorZoneV4VCIsReady = true;  // even with flags set by hand
    EXPECT_FALSE(ads.ShowVendorAd());
    EXPECT_FALSE(ads.ShowVendorReward());
    // Gives a request that reports late the time to leave a record before the count below, which
    // covers vendor events of every kind, initialisation included.
    Seconds(1);
    EXPECT_EQ(VendorRecords(), 0);
}

TEST_F(AdsTest, RewardedVideosPayOnlyWhenWatchedAndReloadAfterwards) {
    AdsManager& ads = Build(Market::GooglePlay);
    Ready(ads);
    ASSERT_TRUE(ads.vendorZoneV4VCIsReady);
    float delay = ads.timeToShowAdsDelay;

    // Skipped on the vendor: nothing paid, the placement loaded again.
    int loads = Vendor("Load");
    ASSERT_TRUE(ads.ShowAdsReward(7));
    EXPECT_EQ(ads.rewardType, 7);
    EXPECT_EQ(ads.curAdsV4VCId, Ads::SecondNetwork);
    Seconds(2);
    ASSERT_TRUE(sim().Skip());
    Frames(1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(ads.vendorZoneV4VCIsReady);
    EXPECT_EQ(Vendor("Load"), loads + 1);
    EXPECT_EQ(sim().records().back().detail.view(), kRewarded);

    // Then the second network first; watched to the end, it pays.
    ASSERT_TRUE(ads.ShowAdsReward());
    EXPECT_EQ(sim().shown()->service, AdService::SecondNetwork);
    WatchAndClose();
    EXPECT_EQ(Coins(), 1000);

    // And the vendor again, watched: paid once more.
    Seconds(1);
    ASSERT_TRUE(ads.ShowAdsReward());
    EXPECT_EQ(sim().shown()->service, AdService::Vendor);
    WatchAndClose();
    EXPECT_EQ(Coins(), 2000);

    // Rewarded videos leave the interstitial rotation and its delay alone.
    EXPECT_EQ(ads.curAdsId, Ads::VendorService);
    EXPECT_FLOAT_EQ(ads.timeToShowAdsDelay, delay);
}

// The same completion callback serves both placements, so the payout has to depend on the
// placement and not just on COMPLETED.
TEST_F(AdsTest, ACompletedVendorInterstitialPaysNothing) {
    AdsManager& ads = Build(Market::GooglePlay);
    Ready(ads);
    ads.ShowAds(0);
    WatchAndClose();
    EXPECT_TRUE(log.Contains("OnVendorShowComplete [COMPLETED] video"));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(AdsTest, DirectShowsByNumber) {
    AdsManager& ads = Build(Market::GooglePlay);
    Ready(ads);
    // The delay has to be running here, or the shows below would not prove that a direct show
    // ignores it.
    ASSERT_GT(ads.timeToShowAdsDelay, 0);
    ads.ShowAds(2);
    ads.ShowAds(5);
    ads.ShowAds(-1);
    EXPECT_EQ(sim().shown(), nullptr) << "2 is the spare network, which never has an ad";

    struct Case {
        int num;
        AdService service;
        AdKind kind;
    };
    const Case cases[] = {{0, AdService::Vendor, AdKind::Interstitial},
                          {1, AdService::SecondNetwork, AdKind::Interstitial},
                          {3, AdService::Vendor, AdKind::Rewarded},
                          {4, AdService::SecondNetwork, AdKind::Rewarded}};
    for (const Case& c : cases) {
        ads.ShowAds(c.num);  // during the delay
        ASSERT_NE(sim().shown(), nullptr) << c.num;
        EXPECT_EQ(sim().shown()->service, c.service) << c.num;
        EXPECT_EQ(sim().shown()->kind, c.kind) << c.num;
        if (c.kind == AdKind::Interstitial) {
            // No frame has run since the call, so the value is exactly 60. In the second case the
            // first ad had already let it run down, so this restart belongs to the second
            // network's own show.
            EXPECT_FLOAT_EQ(ads.timeToShowAdsDelay, kDelay) << "the delay restarts";
        }
        WatchAndClose();
        Seconds(1);
    }
}

TEST_F(AdsTest, TheVendorInterstitialIsFollowedDownInTheLog) {
    AdsManager& ads = Build(Market::GooglePlay);
    Ready(ads);
    ads.ShowAds(0);
    // Three seconds past the interstitial's length of 5. It is over but stays on screen, since
    // only Close takes it down.
    Seconds(8);
    EXPECT_FALSE(log.Contains("VS_DOWN")) << "the ad is still up";
    WatchAndClose();
    // WatchAndClose has already run one frame for the callbacks; this one lets a watcher that
    // looks once a frame notice the change.
    Frames(1);
    EXPECT_TRUE(log.Contains("VS_DOWN"));
}

TEST_F(AdsTest, OneManagerLivesAcrossScenes) {
    AdsManager& first = Build(Market::GooglePlay);
    EXPECT_EQ(AdsManager::Instance(engine()), &first);
    Ready(first);

    // A later scene with its own copy: the copy goes at once, the first stays and works.
    AdsManager* second = nullptr;
    rt().scenes().AddToBuild("Later", [&second](Engine& e) {
        second = &e.CreateObject("AdsManager").AddComponent<AdsManager>();
        // The first garage menu went with its scene, so the reward at the end needs this new one
        // to take it.
        e.CreateObject("Garage").AddComponent<MainMenu>();
    });
    rt().scenes().LoadScene("Later");
    Frames(1);
    // The pointer only proves that the later scene did create its copy. That copy is gone by now,
    // so it must not be dereferenced.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(AdsManager::Instance(engine()), &first);
    EXPECT_EQ(rt().Find("AdsManager"), &first.gameObject());
    // A second subscription would mean that the copy had set itself up before it went.
    EXPECT_EQ(sim().Count(AdService::SecondNetwork, "Subscribe"), 1);
    ASSERT_TRUE(first.ShowAdsReward());
    WatchAndClose();
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(AdsTest, ARewardedVideoWatchedAwayFromTheGaragePaysNothing) {
    AdsManager& ads = Build(Market::GooglePlay);
    Ready(ads);
    // No MainMenu here: the manager survives the load, but nothing in the scene can take the
    // reward.
    rt().scenes().AddToBuild("Road", [](Engine& e) { e.CreateObject("Road"); });
    rt().scenes().LoadScene("Road");
    Frames(1);
    ASSERT_TRUE(ads.ShowAdsReward());
    WatchAndClose();
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(log.Contains("nothing paid"));
}

TEST_F(AdsTest, TheRewardSaturatesAtTheLargestBalance) {
    AdsManager& ads = Build(Market::GooglePlay);
    Ready(ads);
    // Adding 1000 would give 2147484000, which is 353 more than an int holds, so the sum must stop
    // at the limit instead of wrapping to a negative balance.
    prefs.SetInt("TotalCoins", 2147483000);
    ASSERT_TRUE(ads.ShowAdsReward());
    WatchAndClose();
    EXPECT_EQ(Coins(), 2147483647);
}

TEST_F(AdsTest, AdsRunAtStartAsksOnlyWhenAllowed) {
    struct Case {
        bool init;
        float delay;
        int won;  // levels
        bool shows;
    };
    const Case cases[] = {
        {false, 0, 2, false}, {true, 60, 2, false}, {true, 0, 1, false}, {true, 0, 2, true}};
    for (const Case& c : cases) {
        AdsManager& ads = Build(Market::GooglePlay, c.delay);
        ads.levelsWonBeforeInterstitials = 2;
        prefs.SetInt("CurrentLevel", c.won);
        if (c.init)
            Ready(ads);
        else
            Seconds(2);
        const std::string menu =
            "Menu" + std::to_string(c.delay) + std::to_string(c.init) + std::to_string(c.won);
        rt().scenes().AddToBuild(menu, [](Engine& e) {
            e.CreateObject("Ads").AddComponent<AdsRunAtStart>().loc = Location::Garage;
        });
        rt().scenes().LoadScene(menu);
        Frames(2);
        EXPECT_EQ(sim().shown() != nullptr, c.shows) << c.init << " " << c.delay << " " << c.won;
        if (sim().shown()) WatchAndClose();
        rt().Shutdown();
    }
    // Without a manager it does nothing at all.
    Scene([](Engine& e) { e.CreateObject("Ads").AddComponent<AdsRunAtStart>(); });
    Frames(2);
}

}  // namespace
}  // namespace lf

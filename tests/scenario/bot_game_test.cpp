// The bot around the runs, headless with the shipped game: it answers the privacy question as
// told, watches a rewarded video in the garage, spends its coins on the next car (confirming the
// purchase) or on upgrades, plays, comes back from the end of a run and plays again; it closes
// interstitials.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ad_overlay.h"
#include "game/ads/ads_manager.h"
#include "game/core/saved_keys.h"
#include "game/run/score_manager.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "support/headless_game.h"

namespace lf {
namespace {

// The bot refuses personalised ads in these runs.
test::HeadlessOptions Bot() {
    test::HeadlessOptions o;
    o.autoplay = true;
    o.consent = false;
    o.logLevel = LogLevel::Info;
    return o;
}

class BotGame : public ::testing::Test, protected test::HeadlessGame<> {
  protected:
    BotGame() : HeadlessGame<>(5, Bot()) {}
    AdSimulation& ads() { return rt().GetSubsystem<AdOverlay>()->simulation(); }
    std::string Scene() { return rt().scenes().activeSceneName(); }
    // Frames until the scene is `name`, at most `seconds` of them; true when it got there.
    bool RunUntil(std::string_view name, float seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (Scene() == name) return true;
            Frames(1);
        }
        return Scene() == name;
    }
    int Coins() { return prefs.GetInt(StaticParams::TotalCoins); }
};

TEST_F(BotGame, FromTheFirstStartItRefusesPlaysThenWatchesAndUpgrades) {
    ASSERT_TRUE(rt().StartScene(0));
    ASSERT_TRUE(RunUntil("Garage", 10));
    EXPECT_EQ(prefs.GetInt(SavedKeys::PP), 1);
    EXPECT_EQ(prefs.GetInt(SavedKeys::GDPR, -1), 0);
    // The first visit goes straight to the road: 300 coins buy nothing while half the next
    // car's price (3000) is kept.
    ASSERT_TRUE(RunUntil("Level", 5));
    EXPECT_EQ(prefs.GetInt(HealthUpgradeKey(0)) + prefs.GetInt(DamageUpgradeKey(0)), 0);

    ScoreManager* score = rt().FindObjectOfType<ScoreManager>();
    ASSERT_NE(score, nullptr);
    prefs.SetInt(StaticParams::TotalCoins, 1500);  // as if the run had paid well
    score->Finish(false);
    ASSERT_TRUE(RunUntil("Garage", 40));
    // Back from the run: one video for free coins (2500 then), then the cheaper upgrade steps
    // while 1500 stay saved.
    ASSERT_TRUE(RunUntil("Level", 40));
    EXPECT_EQ(ads().shownCount(AdService::Vendor, AdKind::Rewarded) +
                  ads().shownCount(AdService::SecondNetwork, AdKind::Rewarded),
              1);
    EXPECT_GE(prefs.GetInt(HealthUpgradeKey(0)) + prefs.GetInt(DamageUpgradeKey(0)), 2);
    EXPECT_GE(Coins(), 700);
}

TEST_F(BotGame, ItBuysTheNextCarAsSoonAsItCanAndComesBackFromALostRun) {
    prefs.SetInt(SavedKeys::PP, 1);
    prefs.SetInt(SavedKeys::GDPR, 1);
    prefs.SetInt(StaticParams::TotalCoins, 3200);
    prefs.SetInt(StaticParams::CurrentLevel, 2);  // two levels won: interstitials may come
    ASSERT_TRUE(rt().StartScene(0));
    ASSERT_TRUE(RunUntil("Level", 60));
    EXPECT_EQ(prefs.GetInt(CarKey(1)), SavedKeys::kYes3) << "car 1 costs 3000";
    EXPECT_EQ(prefs.GetInt(StaticParams::CarID), 1);

    // An interstitial is due now. The run ends (the bot's car is wrecked, or else the run is
    // called off as lost): the bot leaves the lost run's panel for the garage, the interstitial
    // shows on the way out, the bot closes it, and from the garage plays again.
    AdsManager* manager = AdsManager::Instance(engine());
    ASSERT_NE(manager, nullptr);
    manager->timeToShowAdsDelay = 0;
    if (!RunUntil("Garage", 60)) {
        ScoreManager* score = rt().FindObjectOfType<ScoreManager>();
        ASSERT_NE(score, nullptr);
        score->Finish(false);
        ASSERT_TRUE(RunUntil("Garage", 30));
    }
    EXPECT_EQ(ads().shownCount(AdService::Vendor, AdKind::Interstitial) +
                  ads().shownCount(AdService::SecondNetwork, AdKind::Interstitial),
              1);
    EXPECT_TRUE(RunUntil("Level", 40));
    EXPECT_EQ(rt().stats().Number("ads.vendor.interstitial") +
                  rt().stats().Number("ads.second.interstitial"),
              1);
}

// A windowed demo whose window lost the focus: the run waits on its pause panel while the app
// is away, and the bot plays on once it is back.
TEST_F(BotGame, ARunPausedWhileTheAppWasAwayGoesOnOnceItIsBack) {
    prefs.SetInt(SavedKeys::Tutorial, 1);
    ASSERT_TRUE(rt().StartScene("Level"));
    Frames(120);
    rt().SetAppBackground(true);
    Frames(60);
    EXPECT_EQ(rt().time().timeScale(), 0);
    rt().SetAppBackground(false);
    Frames(60);
    EXPECT_EQ(rt().time().timeScale(), 2);
}

}  // namespace
}  // namespace lf

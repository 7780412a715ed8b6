// Retry and exit give the ad manager its interstitial first: with one started they leave a
// second of real time later, which the game (frozen under the ad) sees once the ad is closed;
// without one at once.

#include <gtest/gtest.h>

#include "game/ads/ads_fixture.h"
#include "game/menus/pause_menu.h"
#include "game/menus/utils2.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace lf::test {
namespace {

class PauseAdsTest : public AdsTest {
  protected:
    PauseAdsTest() {
        UseParams();
        rt().scenes().AddToBuild("Garage", [this](Engine&) { ++garageBuilds; });
    }
    void Build() {
        AdsManager& ads = Build(Market::GooglePlay, kDelay, [this](Engine& e) {
            e.scenes().DontDestroyOnLoad(*e.Find("AdsManager"));
            menu = &e.CreateObject("Canvas").AddComponent<PauseMenu>();
            menu->loading = &e.CreateObject("Loading");
            menu->loading->SetActive(false);
            ++levelBuilds;
        });
        Ready(ads);
        manager = &ads;
    }
    using AdsTest::Build;

    AdsManager* manager = nullptr;
    PauseMenu* menu = nullptr;
    int levelBuilds = 0;
    int garageBuilds = 0;
};

TEST_F(PauseAdsTest, RetryFromThePausePanelWaitsASecondOfRealTimeAfterTheAd) {
    Build();
    manager->timeToShowAdsDelay = 0;
    menu->Pause();
    menu->Retry();
    ASSERT_NE(sim().shown(), nullptr);
    Frames(70);
    EXPECT_EQ(levelBuilds, 1);
    EXPECT_FALSE(menu->loading->activeSelf());
    EXPECT_EQ(engine().time().timeScale(), 0);  // still paused under the ad
    WatchAndClose();
    EXPECT_EQ(levelBuilds, 2);
    EXPECT_EQ(engine().time().timeScale(), 2);
}

TEST_F(PauseAdsTest, WithTheDelayStillRunningExitLeavesAtOnce) {
    Build();
    menu->Exit();
    EXPECT_EQ(sim().shown(), nullptr);
    EXPECT_TRUE(menu->loading->activeSelf());
    EXPECT_EQ(engine().time().timeScale(), 2);
    Frames(10);
    EXPECT_EQ(garageBuilds, 1);
}

TEST_F(PauseAdsTest, ExitAfterAnAdStartsTheGarageOnceItIsClosed) {
    Build();
    manager->timeToShowAdsDelay = 0;
    menu->Exit();
    ASSERT_NE(sim().shown(), nullptr);
    Frames(70);
    EXPECT_EQ(garageBuilds, 0);
    WatchAndClose();
    Frames(10);
    EXPECT_EQ(garageBuilds, 1);
}

TEST_F(PauseAdsTest, TheButtonsDirectAdCallReachesTheManager) {
    Build();
    auto& utils = engine().CreateObject("Utils").AddComponent<Utils2>();
    utils.ShowAds(0);
    EXPECT_NE(sim().shown(), nullptr);
}

}  // namespace
}  // namespace lf::test

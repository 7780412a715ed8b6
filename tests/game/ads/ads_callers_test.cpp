// What asks the ad manager for ads: the pause panel's retry and exit, and the direct shows of
// the generic button actions.

#include <gtest/gtest.h>

#include "game/ads/ads_fixture.h"
#include "game/menus/pause_menu.h"
#include "game/menus/utils2.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace lf {
namespace {

using test::AdsTest;

class AdsCallersTest : public AdsTest {
  protected:
    // The manager (with no delay unless asked) and a pause menu with its loading panel.
    AdsManager& WithMenu(float delay = 0) {
        return Build(Market::GooglePlay, delay, [this](Engine& e) {
            GameObject& go = e.CreateObject("Pause");
            menu_ = &go.AddComponent<PauseMenu>();
            menu_->loading = e.CreateObject("Loading", &go.transform());
            menu_->loading->SetActive(false);
            menu_->garageName = rt().scenes().activeSceneName();
            utils_ = &go.AddComponent<Utils2>();
        });
    }
    PauseMenu* menu_ = nullptr;
    Utils2* utils_ = nullptr;
};

TEST_F(AdsCallersTest, RetryWhilePausedWaitsForTheInterstitialThenReloadsAtPlaySpeed) {
    AdsManager& ads = WithMenu();
    Ready(ads);
    rt().time().setTimeScale(2);
    menu_->Pause();
    ASSERT_EQ(rt().time().timeScale(), 0);
    PauseMenu* before = menu_;
    menu_->Retry();
    ASSERT_NE(sim().shown(), nullptr);
    Frames(2);
    EXPECT_FALSE(rt().scenes().loadPending());
    WatchAndClose();  // longer than the wait of a second
    Frames(1);
    EXPECT_NE(rt().FindObjectOfType<PauseMenu>(), before) << "the scene was loaded again";
    EXPECT_EQ(rt().time().timeScale(), 2);
}

TEST_F(AdsCallersTest, ExitWithoutAnInterstitialLeavesInTheSameFrame) {
    AdsManager& ads = WithMenu(AdsTest::kDelay);
    Ready(ads);  // the first interstitial is 30 s away
    menu_->Exit();
    EXPECT_EQ(sim().shown(), nullptr);
    EXPECT_TRUE(menu_->loading->activeSelf());
    EXPECT_TRUE(rt().scenes().loadPending());
}

TEST_F(AdsCallersTest, DirectShowsFromTheButtonActions) {
    AdsManager& ads = WithMenu(AdsTest::kDelay);
    Ready(ads);
    utils_->ShowAds(2);
    EXPECT_EQ(sim().shown(), nullptr);
    utils_->ShowAds(0);
    ASSERT_NE(sim().shown(), nullptr);
    EXPECT_EQ(sim().shown()->service, AdService::Vendor);
    WatchAndClose();

    rt().Shutdown();
    Scene([this](Engine& e) { utils_ = &e.CreateObject("Buttons").AddComponent<Utils2>(); });
    utils_->ShowAds(1);  // no manager: nothing
    Frames(1);
    EXPECT_EQ(sim().shown(), nullptr);
}

}  // namespace
}  // namespace lf

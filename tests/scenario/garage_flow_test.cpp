// The garage and a run, headless with the shipped data and content, pressed through the
// interface as a finger would: a fresh install buys a health step, plays, comes back from the
// level and finds its balance and its car as it left them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/combat/player_shooting.h"
#include "game/core/bandit_params.h"
#include "game/core/garage_values.h"
#include "game/menus/main_menu.h"
#include "game/run/front_crash.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/ui_finger.h"

namespace lf {
namespace {

class GarageFlow : public ::testing::Test, protected test::HeadlessGame<> {
  protected:
    GarageFlow() : HeadlessGame<>(7, Quiet()) {}
    static test::HeadlessOptions Quiet() {
        test::HeadlessOptions o;
        o.logLevel = LogLevel::Info;
        return o;
    }
    // Taps a shown control by name, or by a path from a named object ("Pack 0/Buy Pack").
    void Tap(std::string_view path) {
        GameObject* target = test::FindShown(rt(), path);
        ASSERT_NE(target, nullptr) << path;
        test::TapCentre(rt(), *target, 1, [this] { Frames(1); });
        Frames(1);
    }
    // Escape on a keyboard, Back on a phone: pressed for a frame, then let go.
    void Back() {
        rt().input().SetKey(Key::Escape, true);
        Frames(1);
        rt().input().SetKey(Key::Escape, false);
        Frames(1);
    }
    bool Shown(std::string_view path) { return test::FindShown(rt(), path) != nullptr; }
    std::string BalanceShown() {
        MainMenu* m = rt().FindObjectOfType<MainMenu>();
        return m && m->totalCoins ? m->totalCoins->text : "<no garage>";
    }

  private:
};

TEST_F(GarageFlow, BuyStepsPlayAndComeBackToTheNewBalance) {
    ASSERT_TRUE(rt().StartScene("Garage"));
    Frames(2);
    const GarageValues& values = *GarageValues::Instance(rt());
    ASSERT_EQ(BalanceShown(), std::to_string(values.startingScore));

    Tap("Health Upgrade Button");
    EXPECT_EQ(prefs.GetInt("HealthUpgrade0"), 1);
    // Coins from the shop pay for a damage step.
    Tap("Open Shop");
    Tap("Pack 0/Buy Pack");
    Tap("Confirm Purchase");
    Tap("Damage Upgrade Button");
    EXPECT_EQ(prefs.GetInt("DamageUpgrade0"), 1);
    const int left = values.startingScore + values.coinPacks[0].coins - values.healthPrice[0] -
                     values.damagePrice[0];
    EXPECT_EQ(BalanceShown(), std::to_string(left));

    Tap("Play");
    EXPECT_EQ(rt().scenes().activeSceneName(), "Level");
    GameObject* car = rt().Find("Car_Sprinter(Clone)");
    ASSERT_NE(car, nullptr);
    EXPECT_NE(rt().Find("LevelMusic(Clone)"), nullptr);
    Frames(2);
    // The run's car has what was bought for it.
    const BanditParams& params = BanditParams::Instante(rt());
    EXPECT_EQ(car->GetComponent<FrontCrash>()->totalHealth, params.healthUpgrade[1]);
    EXPECT_EQ(car->GetComponentInChildren<PlayerShooting>()->damagePerShot,
              params.damadeUpgrade[1]);
    const float z0 = car->transform().position().z;
    Frames(600);
    EXPECT_GT(car->transform().position().z - z0, 100.0f);  // it drove
    // Coins picked up during the run went into the store at once.
    const int afterRun = prefs.GetInt("TotalCoins");
    EXPECT_GE(afterRun, left);

    ASSERT_TRUE(rt().scenes().LoadSceneAsync("Garage"));
    Frames(5);
    ASSERT_EQ(rt().scenes().activeSceneName(), "Garage");
    EXPECT_EQ(BalanceShown(), std::to_string(afterRun));
    MainMenu& menu = *rt().FindObjectOfType<MainMenu>();
    EXPECT_FLOAT_EQ(menu.healthProgress->value(), 1);
    EXPECT_EQ(menu.healthPriceText->text, std::to_string(values.healthPrice[1]) + " $");
    // The music went round: the garage played the first track, the level the second, and the
    // garage now plays the third.
    AudioSource* music = rt().Find("Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(music && music->clip);
    EXPECT_EQ(music->clip->name(), "music_jungle");
}

// Back shuts the topmost window as its own button would, one window a press; in a run it pauses,
// shuts the settings opened over the pause, then resumes.
TEST_F(GarageFlow, BackShutsTheTopWindowAndPausesARun) {
    ASSERT_TRUE(rt().StartScene("Garage"));
    Frames(2);
    const std::string balance = BalanceShown();
    Tap("Open Shop");
    Tap("Pack 0/Buy Pack");
    ASSERT_TRUE(Shown("Purchase Confirmation"));
    Back();
    EXPECT_FALSE(Shown("Purchase Confirmation"));
    EXPECT_TRUE(Shown("Coin Shop"));
    EXPECT_EQ(BalanceShown(), balance) << "Back cancels, it does not buy";
    Back();
    EXPECT_FALSE(Shown("Coin Shop"));
    Tap("Open Settings");
    Back();
    EXPECT_FALSE(Shown("Settings Window"));
    Back();  // nothing open: the garage stays as it is
    EXPECT_EQ(rt().scenes().activeSceneName(), "Garage");

    Tap("Play");
    ASSERT_EQ(rt().scenes().activeSceneName(), "Level");
    Frames(3);
    Back();
    EXPECT_EQ(rt().time().timeScale(), 0);
    EXPECT_TRUE(Shown("Pause Panel"));
    Frames(30);  // the panel has popped in
    Tap("Pause Panel/Card/Buttons/Settings");
    ASSERT_TRUE(Shown("Settings Window"));
    Back();
    EXPECT_FALSE(Shown("Settings Window"));
    EXPECT_TRUE(Shown("Pause Panel"));
    Back();
    EXPECT_FALSE(Shown("Pause Panel"));
    EXPECT_EQ(rt().time().timeScale(), 2);
}

// An Amazon build hides the rate button once the links panel has started; the other four
// close up round the middle rather than leave a hole at the left.
class AmazonGarage : public ::testing::Test, protected test::HeadlessGame<> {
  protected:
    AmazonGarage() : HeadlessGame<>(7, Amazon()) {}
    static test::HeadlessOptions Amazon() {
        test::HeadlessOptions o;
        o.logLevel = LogLevel::Info;
        o.market = Market::Amazon;
        return o;
    }
};

TEST_F(AmazonGarage, TheLinksCloseUpRoundTheMiddleWithoutTheRateButton) {
    ASSERT_TRUE(rt().StartScene(0));
    Frames(2);
    GameObject* accept = test::FindShown(rt(), "Privacy Panel/Card/Accept");
    ASSERT_NE(accept, nullptr);
    test::TapCentre(rt(), *accept, 1, [this] { Frames(1); });
    for (int i = 0; i < 600 && rt().scenes().activeSceneName() != "Garage"; ++i) Frames(1);
    ASSERT_EQ(rt().scenes().activeSceneName(), "Garage");
    Frames(2);
    EXPECT_EQ(test::FindShown(rt(), "Links/Rate"), nullptr);
    rt().ui().UpdateLayout();
    const float left = test::FindShown(rt(), "Links/More Games")
                           ->GetComponent<RectTransform>()
                           ->pixelRect()
                           .xMin();
    const float right = test::FindShown(rt(), "Links/Free Coins")
                            ->GetComponent<RectTransform>()
                            ->pixelRect()
                            .xMax();
    EXPECT_NEAR(left, rt().ui().screenSize().x - right, 1.0f);
}

}  // namespace
}  // namespace lf

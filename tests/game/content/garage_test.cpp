// The garage scene played headless, pressed through its buttons as a finger would: first-run
// defaults, buying cars and upgrade steps, browsing, playing, the level texts, the developer
// actions and the coin shop with its confirmation.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/garage_scene.h"
#include "content/names.h"
#include "content_test.h"
#include "engine/ui/ad_overlay.h"
#include "game/ads/ads_manager.h"
#include "game/core/garage_values.h"
#include "game/core/saved_keys.h"
#include "game/menus/main_menu.h"
#include "game/menus/price_button_look.h"
#include "game/menus/save_notice.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/ui_finger.h"

namespace lf::test {
namespace {

constexpr int kStart = 1000;

std::shared_ptr<GarageValues> TestValues() {
    auto v = std::make_shared<GarageValues>();
    v->startingScore = kStart;
    v->carPrices = {0, 500, 1200, 3000};
    v->healthPrice = {100, 200, 300, 400, 500, 600};
    v->damagePrice = {150, 250, 350, 450, 550, 650};
    v->coinPacks = {{"Pocket of coins", 2500, "$0.99"}, {"Chest of coins", 30000, "$7.99"}};
    return v;
}

class GarageTest : public ContentTest {
  protected:
    GarageTest() {
        params_ = &UseParams(MakeParams(3));
        rt().resources().Register<GarageValues>(GarageValues::kAssetName, TestValues());
    }

    void EnterGarage(std::string_view scene = content::kGarageScene) {
        ASSERT_TRUE(rt().StartScene(scene));
        Frames(2);
    }

    // An ad manager that lives across scenes, on the simulated ad services with these settings,
    // set up by `configure` and started with the player's consent a second before the test goes on.
    AdsManager& StartAdsManager(const AdSettings& ads,
                                const std::function<void(AdsManager&)>& configure) {
        rt().GetSubsystem<AdOverlay>()->simulation().SetSettings(ads);
        AdsManager* manager = nullptr;
        Scene([&](Engine& e) {
            GameObject& go = e.CreateObject("AdsManager");
            e.scenes().DontDestroyOnLoad(go);
            manager = &go.AddComponent<AdsManager>();
            manager->vendorGameId = "1";
            configure(*manager);
        });
        manager->Init(true);
        Frames(60);
        return *manager;
    }

    MainMenu& Menu() {
        MainMenu* m = engine().FindObjectOfType<MainMenu>();
        EXPECT_NE(m, nullptr);
        return *m;
    }

    // A shown object by name, or by a path from a named object ("Pack 1/Buy Pack").
    GameObject* Object(std::string_view path) { return test::FindShown(rt(), path); }
    bool Shown(std::string_view name) { return Object(name) != nullptr; }

    std::string TextOf(const Ref<Text>& text) { return text ? text->text : "<none>"; }
    std::string Balance() { return TextOf(Menu().totalCoins); }
    std::string Level() { return TextOf(Menu().levelText); }

    // A finger down and up at the centre of a shown control, on two frames, then a frame for
    // anything that waits for the end of the frame.
    void Tap(std::string_view name) {
        GameObject* target = Object(name);
        ASSERT_NE(target, nullptr) << name << " is not shown";
        test::TapCentre(rt(), *target, 1, [this] { Frames(1); });
        Frames(1);
    }

    // The car number whose model is shown on the turntable, -1 when none or several.
    int ShownCar() {
        int shown = -1;
        const auto& cars = Menu().carList;
        for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
            if (!cars[static_cast<std::size_t>(i)]->activeSelf()) continue;
            if (shown >= 0) return -1;
            shown = i;
        }
        return shown;
    }

    int Events(std::string_view name) {
        int n = 0;
        for (const auto& e : analytics.events)
            if (e == name) ++n;
        return n;
    }

    const BanditParams* params_ = nullptr;
};

TEST_F(GarageTest, FreshInstallWritesTheDefaultsOnceAndShowsCarZeroReadyToPlay) {
    EnterGarage();
    MainMenu& m = Menu();
    EXPECT_EQ(Balance(), "1000");
    EXPECT_EQ(Level(), "LEVEL 1");
    EXPECT_EQ(ShownCar(), 0);
    EXPECT_FALSE(Shown("Locked"));
    EXPECT_TRUE(Shown("Health Upgrade"));
    EXPECT_FLOAT_EQ(m.healthProgress->value(), 0);
    EXPECT_FLOAT_EQ(m.damageProgress->value(), 0);
    EXPECT_FLOAT_EQ(m.healthProgress->maxValue(), 6);
    EXPECT_EQ(TextOf(m.healthPriceText), "100 $");
    EXPECT_EQ(TextOf(m.damagePriceText), "150 $");
    EXPECT_EQ(TextOf(m.vehiclePrice), "0 $");

    EXPECT_EQ(prefs.GetInt("Car0"), 3);
    EXPECT_EQ(prefs.GetInt("FirstRun"), 3);
    EXPECT_FLOAT_EQ(prefs.GetFloat("MaxSteer"), 14);
    EXPECT_TRUE(prefs.HasKey("Aspect"));
    EXPECT_EQ(prefs.GetInt("Music"), 3);
    EXPECT_EQ(prefs.GetInt("Effect"), 3);  // effects start on
    EXPECT_FLOAT_EQ(prefs.GetFloat("MusicVolume"), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("TimeScale"), 2);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart);

    EnterGarage();  // the starting amount is granted once
    EXPECT_EQ(Balance(), "1000");
}

// A save the store could not read, or another copy of the game holding it, is the player's
// business: the garage says so over everything, once a run, and OK closes it.
TEST_F(GarageTest, TheSaveNoticeSaysOnceWhatTheStoreMet) {
    EnterGarage();
    EXPECT_FALSE(Shown("Save Notice"));
    for (PrefsNotice notice : {PrefsNotice::NewGame, PrefsNotice::NotSaved}) {
        SCOPED_TRACE(static_cast<int>(notice));
        prefs.SetNotice(notice);
        EnterGarage();
        ASSERT_TRUE(Shown("Save Notice"));
        const Text* message = Object("Save Notice/Card/Message")->GetComponent<Text>();
        EXPECT_EQ(message->text, SaveNotice::Words(notice));
        EXPECT_FALSE(message->text.empty());
        Tap("Save Notice/Card/Close Notice");
        EXPECT_FALSE(Shown("Save Notice"));
        EnterGarage();  // back from a run: said already
        EXPECT_FALSE(Shown("Save Notice"));
    }
}

TEST_F(GarageTest, StartingAmountAddsToCoinsAlreadyStoredWithoutWrapping) {
    const int max = std::numeric_limits<int>::max();
    for (int before : {250, max - 10}) {
        prefs.DeleteAll();
        prefs.SetInt("TotalCoins", before);
        EnterGarage();
        EXPECT_EQ(prefs.GetInt("TotalCoins"), before == 250 ? 1250 : max) << before;
    }
}

TEST_F(GarageTest, UpgradeStepsCostTheirPriceUntilCompleted) {
    EnterGarage();
    MainMenu& m = Menu();
    // 1000 coins buy steps of 100, 200, 300 and 400 exactly: a balance equal to the price is
    // enough and leaves 0.
    for (int step = 1; step <= 4; ++step) Tap("Health Upgrade Button");
    EXPECT_EQ(prefs.GetInt("HealthUpgrade0"), 4);
    EXPECT_EQ(Balance(), "0");
    EXPECT_FLOAT_EQ(m.healthProgress->value(), 4);
    EXPECT_EQ(TextOf(m.healthPriceText), "500 $");
    EXPECT_EQ(Events("Health_Upgrade_num_1"), 1);
    EXPECT_EQ(Events("Health_Upgrade_num_4"), 1);

    // Too poor: the offer window, and nothing stored or sent.
    Tap("Health Upgrade Button");
    EXPECT_TRUE(Shown("Offer Window"));
    EXPECT_EQ(prefs.GetInt("HealthUpgrade0"), 4);
    EXPECT_EQ(analytics.events.size(), 4u);
    Tap("Close Offer");
    EXPECT_FALSE(Shown("Offer Window"));

    prefs.SetInt("TotalCoins", 1100);
    Tap("Health Upgrade Button");
    Tap("Health Upgrade Button");
    EXPECT_EQ(TextOf(m.healthPriceText), "Completed");
    EXPECT_EQ(prefs.GetInt("HealthUpgrade0"), 6);
    EXPECT_EQ(Balance(), "0");
    prefs.SetInt("TotalCoins", 5000);
    const std::size_t sent = analytics.events.size();
    Tap("Health Upgrade Button");  // every step bought: nothing happens at all
    EXPECT_EQ(prefs.GetInt("HealthUpgrade0"), 6);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 5000);
    EXPECT_EQ(analytics.events.size(), sent);
    EXPECT_FALSE(Shown("Offer Window"));

    // Damage steps are kept apart from health steps, per car.
    Tap("Damage Upgrade Button");
    EXPECT_EQ(prefs.GetInt("DamageUpgrade0"), 1);
    EXPECT_EQ(Events("Damage_Upgrade_num_1"), 1);
    EXPECT_EQ(TextOf(m.damagePriceText), "250 $");
    EXPECT_EQ(prefs.GetInt("DamageUpgrade1"), 0);
}

TEST_F(GarageTest, BrowsingWrapsBothWaysAndOnlyAnOwnedCarIsSelected) {
    prefs.SetInt("Car2", 3);
    prefs.SetInt("HealthUpgrade2", 3);
    EnterGarage();
    Tap("Previous Car");  // before car 0 comes the last car
    EXPECT_EQ(ShownCar(), 3);
    EXPECT_TRUE(Shown("Locked"));
    EXPECT_FALSE(Shown("Health Upgrade"));
    EXPECT_FALSE(Shown("Damage Upgrade"));
    EXPECT_EQ(TextOf(Menu().vehiclePrice), "3000 $");
    EXPECT_EQ(prefs.GetInt("CarID"), 0);

    Tap("Previous Car");  // car 2 is owned: selected, with its own steps
    EXPECT_EQ(ShownCar(), 2);
    EXPECT_FALSE(Shown("Locked"));
    EXPECT_EQ(prefs.GetInt("CarID"), 2);
    EXPECT_FLOAT_EQ(Menu().healthProgress->value(), 3);
    EXPECT_EQ(TextOf(Menu().healthPriceText), "400 $");
    EXPECT_EQ(TextOf(Menu().vehiclePrice), "1200 $");

    Tap("Next Car");
    Tap("Next Car");  // after the last car comes car 0
    EXPECT_EQ(ShownCar(), 0);
    EXPECT_EQ(prefs.GetInt("CarID"), 0);

    // Upgrades of a car not owned are ignored, however rich the player.
    Tap("Next Car");
    prefs.SetInt("TotalCoins", 100000);
    Menu().UpgradeHealth();
    EXPECT_EQ(prefs.GetInt("HealthUpgrade1"), 0);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 100000);
}

TEST_F(GarageTest, PlayStartsTheLevelWithTheLastOwnedOrTheJustBoughtCar) {
    struct Case {
        const char* what;
        bool buy;
        std::string_view car;
    };
    for (Case c : {Case{"browsed to a locked car", false, content::kPlayerCars[0]},
                   Case{"bought it, then play", true, content::kPlayerCars[1]}}) {
        SCOPED_TRACE(c.what);
        EnterGarage();
        Tap("Next Car");
        if (c.buy) {
            Tap("Buy Car");
            Tap("Confirm Car");
        }
        Tap("Play");
        Frames(2);
        EXPECT_EQ(rt().scenes().activeSceneName(), content::kLevelScene);
        EXPECT_NE(Object(std::string(c.car) + "(Clone)"), nullptr);
    }
    EXPECT_EQ(prefs.GetInt("Car1"), 3);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart - 500);
}

// A double tap buys one thing at most: on BUY it opens the car's confirmation, which the second
// tap lands on; on the confirmation's BUY, or on a coin pack's CONFIRM, the
// second tap lands on an upgrade button that the closing window uncovered, and that button does
// not take it, whatever the gap (the first gap has both taps in one frame). The monkey found the
// coin pack's case.
TEST_F(GarageTest, ADoubleTapBuysOneThingOnly) {
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* button;
        int balance;        // after the double tap, from 16000 and the first start's coins
        bool carOwned;      // car 1 bought
        const char* under;  // part of the name of what the second tap lands on
    };
    const Case cases[] = {
        {"BUY", [this] { Tap("Next Car"); }, "Buy Car", 16000 + kStart, false, "Car Confirmation"},
        {"the car's confirmation",
         [this] {
             Tap("Next Car");
             Tap("Buy Car");
         },
         "Confirm Car", 16000 + kStart - 500, true, "Upgrade"},
        {"CONFIRM of a coin pack",
         [this] {
             Tap("Open Shop");
             Tap("Pack 0/Buy Pack");
         },
         "Confirm Purchase", 16000 + kStart + 2500, false, "Upgrade"},
    };
    for (const Case& c : cases) {
        for (int gapFrames : {0, 1, 6, 12, 18}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(gapFrames) + " frames apart");
            prefs.DeleteAll();
            prefs.SetInt("TotalCoins", 16000);
            EnterGarage();
            c.open();
            GameObject* button = Object(c.button);
            ASSERT_NE(button, nullptr);
            test::WaitUntilPressable(rt(), *button, [this] { Frames(1); });
            const Vector2 at = test::CentreOf(rt(), *button);
            auto push = [this, at](PointerInput::Phase phase) {
                rt().input().PushPointer({1, phase, at});
            };
            push(PointerInput::Phase::Down);
            Frames(1);
            push(PointerInput::Phase::Up);
            if (gapFrames > 0) Frames(gapFrames);
            push(PointerInput::Phase::Down);
            Frames(1);
            push(PointerInput::Phase::Up);
            Frames(2);
            EXPECT_EQ(prefs.GetInt("Car1") == 3, c.carOwned);
            EXPECT_EQ(prefs.GetInt("TotalCoins"), c.balance);
            for (int car = 0; car < 2; ++car) {
                EXPECT_EQ(prefs.GetInt(HealthUpgradeKey(car)), 0) << car;
                EXPECT_EQ(prefs.GetInt(DamageUpgradeKey(car)), 0) << car;
            }
            // The second tap did land on what the first one brought up: the fault of the case.
            GameObject* under = rt().ui().RaycastTop(at);
            ASSERT_NE(under, nullptr);
            std::string names = under->name();
            if (Transform* parent = under->transform().parent())
                names += " " + parent->gameObject().name();
            EXPECT_NE(names.find(c.under), std::string::npos) << names;
        }
    }
}

// The coin shop opened and shut again at once (Back) leaves nothing for the next tap beneath it
// until the garage has been in sight a moment: the monkey bought a health step so.
TEST_F(GarageTest, AShopShutAtOnceLeavesNoTapForTheButtonBeneath) {
    EnterGarage();
    GameObject* health = Object("Health Upgrade Button");
    ASSERT_NE(health, nullptr);
    const Vector2 at = test::CentreOf(rt(), *health);
    Tap("Open Shop");
    ASSERT_TRUE(Shown("Coin Shop"));
    rt().input().SetKey(Key::Escape, true);
    Frames(1);
    rt().input().SetKey(Key::Escape, false);
    Frames(2);
    ASSERT_FALSE(Shown("Coin Shop"));
    for (auto phase : {PointerInput::Phase::Down, PointerInput::Phase::Up}) {
        rt().input().PushPointer({1, phase, at});
        Frames(1);
    }
    EXPECT_EQ(prefs.GetInt("HealthUpgrade0"), 0);
    Frames(30);
    Tap("Health Upgrade Button");  // in sight long enough now
    EXPECT_EQ(prefs.GetInt("HealthUpgrade0"), 1);
}

// A double tap on the arrow browses past a car not owned to one owned: the upgrade rows, gone
// for a frame between, take no tap until the player has seen them a moment (the monkey bought a
// health step so).
TEST_F(GarageTest, UpgradeRowsBackFromAFrameAwayTakeNoTapAtOnce) {
    prefs.SetInt("Car2", 3);
    EnterGarage();
    GameObject* next = Object("Next Car");
    ASSERT_NE(next, nullptr);
    test::WaitUntilPressable(rt(), *next, [this] { Frames(1); });
    const Vector2 arrow = test::CentreOf(rt(), *next);
    for (auto phase :
         {PointerInput::Phase::Down, PointerInput::Phase::Up, PointerInput::Phase::Down}) {
        rt().input().PushPointer({1, phase, arrow});
        if (phase == PointerInput::Phase::Down) Frames(1);
    }
    rt().input().PushPointer({1, PointerInput::Phase::Up, arrow});
    Frames(2);
    ASSERT_EQ(Menu().carID, 2);
    const Vector2 at = test::CentreOf(rt(), *Object("Health Upgrade Button"));
    for (auto phase : {PointerInput::Phase::Down, PointerInput::Phase::Up}) {
        rt().input().PushPointer({2, phase, at});
        Frames(1);
    }
    EXPECT_EQ(prefs.GetInt("HealthUpgrade2"), 0);
    Frames(30);
    Tap("Health Upgrade Button");
    EXPECT_EQ(prefs.GetInt("HealthUpgrade2"), 1);
}

TEST_F(GarageTest, BuyingACarTooDearShowsTheOfferAndKeepsTheLock) {
    EnterGarage();
    Tap("Previous Car");  // car 3, 3000 coins
    Tap("Buy Car");
    EXPECT_TRUE(Shown("Offer Window"));
    EXPECT_FALSE(Shown("Car Confirmation"));
    EXPECT_FALSE(Shown("Offer Video")) << "no ad manager, no video";
    EXPECT_EQ(TextOf(Object("Offer Window/Card/Body")->GetComponent<Text>()),
              "Top up your balance in the coin shop.");
    EXPECT_TRUE(Shown("Locked"));
    EXPECT_NE(prefs.GetInt("Car3"), 3);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart);
    Tap("Offer Shop");  // the offer leads to the coin shop
    EXPECT_FALSE(Shown("Offer Window"));
    EXPECT_TRUE(Shown("Coin Shop"));
}

// A car is bought only once the player has confirmed its name and price; cancelling changes
// nothing at all.
TEST_F(GarageTest, BuyingACarAsksForAConfirmationNamingCarAndPrice) {
    EnterGarage();
    MainMenu& m = Menu();
    Tap("Next Car");  // car 1, 500 coins
    Tap("Buy Car");
    ASSERT_TRUE(Shown("Car Confirmation"));
    EXPECT_EQ(TextOf(m.confirmCarName), "MUSCLE");
    EXPECT_EQ(TextOf(m.confirmCarPrice), "500 COINS");
    EXPECT_EQ(m.pendingCar(), 1);
    EXPECT_NE(prefs.GetInt("Car1"), 3) << "nothing bought before the confirmation";

    Tap("Cancel Car");
    EXPECT_FALSE(Shown("Car Confirmation"));
    EXPECT_EQ(m.pendingCar(), -1);
    EXPECT_NE(prefs.GetInt("Car1"), 3);
    EXPECT_EQ(prefs.GetInt("CarID"), 0);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart);
    EXPECT_TRUE(Shown("Locked"));
    EXPECT_EQ(rt().stats().Number("spent.cars"), 0);

    Tap("Buy Car");
    Tap("Confirm Car");
    EXPECT_FALSE(Shown("Car Confirmation"));
    EXPECT_EQ(prefs.GetInt("Car1"), 3);
    EXPECT_EQ(prefs.GetInt("CarID"), 1);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart - 500);
    EXPECT_EQ(Balance(), "500");
    EXPECT_FALSE(Shown("Locked"));
    EXPECT_TRUE(Shown("Health Upgrade"));
    EXPECT_EQ(rt().stats().Number("spent.cars"), 500);
    // The window was asked for car 1: a stale confirmation buys nothing else.
    m.ConfirmBuyCar();
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart - 500);
}

// Buttons that spend coins are dimmed while the balance is short of their price, and grey once
// there is nothing left to buy; a dimmed button still opens the offer of coins.
TEST_F(GarageTest, PriceButtonsDimWithTheBalance) {
    using State = PriceButtonLook::State;
    EnterGarage();
    MainMenu& m = Menu();
    auto looks = [&m] { return std::make_pair(m.healthLook->state(), m.damageLook->state()); };
    EXPECT_EQ(looks(), std::make_pair(State::Affordable, State::Affordable));  // 1000: 100, 150
    for (int step = 1; step <= 4; ++step) Tap("Health Upgrade Button");
    EXPECT_EQ(Balance(), "0");
    EXPECT_EQ(looks(), std::make_pair(State::Short, State::Short));  // 0: 500, 150
    Tap("Damage Upgrade Button");
    EXPECT_TRUE(Shown("Offer Window"));
    Tap("Close Offer");
    m.RewardPlayer();  // 1000 coins
    EXPECT_EQ(looks(), std::make_pair(State::Affordable, State::Affordable));
    Tap("Health Upgrade Button");  // 500 left: the last step costs 600
    EXPECT_EQ(looks(), std::make_pair(State::Short, State::Affordable));
    m.GiveMoney();
    Tap("Health Upgrade Button");
    EXPECT_EQ(looks(), std::make_pair(State::Done, State::Affordable));

    prefs.SetInt("TotalCoins", 0);
    m.AddCoins(2999);
    Tap("Previous Car");  // car 3, 3000 coins
    EXPECT_EQ(m.buyLook->state(), State::Short);
    m.AddCoins(1);
    EXPECT_EQ(m.buyLook->state(), State::Affordable);
    Tap("Previous Car");  // car 2, 1200 coins
    EXPECT_EQ(m.buyLook->state(), State::Affordable);
}

TEST_F(GarageTest, LevelTextShowsTheLevelOrTheBestDistanceInFreeRide) {
    struct Case {
        int stored;
        float best;
        const char* text;
    };
    for (Case c : {Case{0, 0, "LEVEL 1"}, Case{2, 5, "LEVEL 3"}, Case{3, 0, "BEST: .00"},
                   Case{3, 3.2f, "BEST: 3.20"}, Case{3, 12.345f, "BEST: 12.35"}}) {
        prefs.SetInt("CurrentLevel", c.stored);
        prefs.SetFloat("BestKM", c.best);
        EnterGarage();
        EXPECT_EQ(Level(), c.text) << c.stored << " " << c.best;
    }
}

TEST_F(GarageTest, DeveloperActions) {
    EnterGarage();
    MainMenu& m = Menu();
    m.FreeRide();
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), params_->levelCount());
    EXPECT_EQ(Level(), "BEST: .00");
    m.NewGame();
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 0);
    EXPECT_EQ(Level(), "BEST: .00");  // not refreshed until the next visit

    m.GiveMoney();
    EXPECT_EQ(Balance(), "1001000");
    prefs.SetInt("TotalCoins", std::numeric_limits<int>::max() - 5);
    m.GiveMoney();
    m.RewardPlayer();
    EXPECT_EQ(prefs.GetInt("TotalCoins"), std::numeric_limits<int>::max());

    m.Denga();  // cars 0 to 3, and every step of both lists once per car
    const int steps = 2100 + 2400;
    EXPECT_TRUE(log.Contains("cost " + std::to_string(4700 + 4 * steps) + " coins"));

    prefs.SetInt("Car1", 3);
    prefs.SetInt("HealthUpgrade0", 2);
    m.ResetLevels();
    EXPECT_FALSE(prefs.HasKey("Car1"));
    EXPECT_FALSE(prefs.HasKey("FirstRun"));
    EXPECT_EQ(Balance(), "0");
    EXPECT_EQ(Level(), "LEVEL 1");
    EXPECT_FLOAT_EQ(m.healthProgress->value(), 0);

    EnterGarage();  // the next visit grants car 0 and the starting amount again
    EXPECT_EQ(prefs.GetInt("Car0"), 3);
    EXPECT_EQ(Balance(), "1000");
}

TEST_F(GarageTest, DeveloperPanelExistsOnlyWithTheDeveloperOption) {
    EnterGarage();
    EXPECT_EQ(Object("Open Developer"), nullptr);
    content::ContentOptions dev;
    dev.developer = true;
    rt().scenes().AddToBuild("Developer Garage",
                             [dev](Engine& e) { content::BuildGarageScene(e, dev); });
    EnterGarage("Developer Garage");
    Tap("Open Developer");
    Tap("Give Money");
    EXPECT_EQ(Balance(), "1001000");
}

TEST_F(GarageTest, CoinPackCreditsOnlyWhenTheStoreConfirms) {
    EnterGarage();
    Tap("Open Shop");
    ASSERT_TRUE(Shown("Coin Shop"));
    Tap("Pack 1/Buy Pack");
    ASSERT_TRUE(Shown("Purchase Confirmation"));
    auto text = [&](const char* path) {
        Transform* t = Object("Purchase Confirmation")->transform().Find(path);
        return t ? t->gameObject().GetComponent<Text>()->text : std::string("<none>");
    };
    EXPECT_EQ(text("Card/Title"), "Chest of coins");
    EXPECT_EQ(text("Card/Offer"), "30000 COINS FOR $7.99");

    Tap("Cancel Purchase");
    EXPECT_FALSE(Shown("Purchase Confirmation"));
    EXPECT_TRUE(Shown("Coin Shop"));
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart);

    Tap("Pack 0/Buy Pack");
    Tap("Confirm Purchase");
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart + 2500);
    EXPECT_EQ(Balance(), "3500");
    EXPECT_FALSE(Shown("Coin Shop"));  // AddCoins closes the shop
    EXPECT_FALSE(Shown("Purchase Confirmation"));
}

TEST_F(GarageTest, LevelMusicThatOutlivedItsLevelIsRemoved) {
    Scene([](Engine& e) {
        GameObject& stale = e.CreateObject("LevelMusic(Clone)");
        e.scenes().DontDestroyOnLoad(stale);
    });
    ASSERT_TRUE(Shown("LevelMusic(Clone)"));
    EnterGarage();
    EXPECT_FALSE(Shown("LevelMusic(Clone)"));
    EXPECT_TRUE(Shown("Music"));
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

TEST_F(GarageTest, SettingsOpenFromThePausePanelAndWorkWhileTimeStandsStill) {
    ASSERT_TRUE(rt().StartScene(content::kLevelScene));
    Frames(3);
    Tap("Pause");
    ASSERT_TRUE(Shown("Pause Panel"));
    Frames(30);  // the panel pops open
    prefs.SetInt("Music", 3);
    Tap("Settings");
    ASSERT_TRUE(Shown("Settings Window"));
    Tap("Music");
    EXPECT_EQ(prefs.GetInt("Music"), 0);
    EXPECT_FALSE(engine().audio().musicOn());
    Tap("Close Settings");
    EXPECT_FALSE(Shown("Settings Window"));
    EXPECT_TRUE(Shown("Pause Panel"));
}

// The controls page over a running level: the scheme switches the level's controls at once
// and is stored, vibration switches off and is stored, and both come back as stored.
TEST_F(GarageTest, TheControlsPageSwitchesTheSchemeAndVibration) {
    ASSERT_TRUE(rt().StartScene(content::kLevelScene));
    Frames(3);
    EXPECT_TRUE(Shown("Thumb Controls"));
    EXPECT_FALSE(Shown("Button Controls"));
    Tap("Pause");
    Frames(30);
    Tap("Settings");
    Tap("Controls Page Tab");
    ASSERT_TRUE(Shown("Control Scheme"));
    auto* scheme = Object("Control Scheme")->GetComponent<Dropdown>();
    EXPECT_EQ(scheme->captionText->text, "DRAG");
    scheme->setValue(0);
    Frames(1);
    EXPECT_EQ(prefs.GetInt("ControlScheme", -1), 0);
    EXPECT_TRUE(Shown("Button Controls"));
    EXPECT_FALSE(Shown("Thumb Controls"));
    EXPECT_TRUE(engine().haptics().enabled());
    Tap("Vibration");
    EXPECT_EQ(prefs.GetInt("Vibration", -1), 0);
    EXPECT_FALSE(engine().haptics().enabled());
    Tap("Close Settings");
    Tap("Pause Panel/Card/Buttons/Resume");

    ASSERT_TRUE(rt().StartScene(content::kLevelScene));
    Frames(3);
    EXPECT_TRUE(Shown("Button Controls"));
    Tap("Pause");
    Frames(30);
    Tap("Settings");
    Tap("Controls Page Tab");
    EXPECT_EQ(Object("Control Scheme")->GetComponent<Dropdown>()->captionText->text, "BUTTONS");
    EXPECT_FALSE(Object("Vibration")->GetComponent<Toggle>()->isOn());
}

// The settings open on their first page; a tab shows its own page and hides the others, and the
// window opens on the first page again next time.
TEST_F(GarageTest, SettingsTabsShowOnePageAtATime) {
    EnterGarage();
    Tap("Open Settings");
    ASSERT_TRUE(Shown("Settings Window"));
    EXPECT_TRUE(Shown("Sound Page/Music"));
    EXPECT_FALSE(Shown("Quality"));
    Tap("Game Page Tab");
    EXPECT_TRUE(Shown("Quality"));
    EXPECT_FALSE(Shown("Sound Page/Music"));
    Tap("Close Settings");
    Tap("Open Settings");
    EXPECT_TRUE(Shown("Sound Page/Music"));
    EXPECT_FALSE(Shown("Quality"));
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

// With an ad manager that has an interstitial ready, play shows it and loads the level a second
// of real time after it started, once the player has closed it; without an ad due, at once.
TEST_F(GarageTest, PlayGivesTheAdManagerItsInterstitialFirst) {
    AdSimulation& sim = rt().GetSubsystem<AdOverlay>()->simulation();
    AdSettings ads;
    ads.latency = 0.1;
    ads.interstitialSeconds = 0.5;
    ads.vendorPlacements = {{"video", AdKind::Interstitial}};
    AdsManager& manager = StartAdsManager(ads, [](AdsManager& m) {
        m.vendorDefaultZone = "video";
        m.delayBetweenAds = 60;
    });
    manager.timeToShowAdsDelay = 0;
    EnterGarage();

    Tap("Play");
    ASSERT_NE(sim.shown(), nullptr);
    Frames(40);
    ASSERT_TRUE(sim.Close());
    Frames(2);
    EXPECT_EQ(rt().scenes().activeSceneName(), content::kGarageScene);
    EXPECT_FALSE(Shown("Loading"));
    Frames(30);
    EXPECT_EQ(rt().scenes().activeSceneName(), content::kLevelScene);

    ASSERT_TRUE(rt().StartScene(content::kGarageScene));
    Frames(2);
    Tap("Play");  // the delay between interstitials runs: no ad, no wait
    EXPECT_EQ(rt().scenes().activeSceneName(), content::kLevelScene);
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

// With a rewarded video ready, the offer of coins puts it beside the coin shop; it pays as the
// free-coins button's video does.
TEST_F(GarageTest, TheOfferOfCoinsOffersAVideoWhenOneIsReady) {
    AdSimulation& sim = rt().GetSubsystem<AdOverlay>()->simulation();
    AdSettings ads;
    ads.latency = 0.1;
    ads.rewardedSeconds = 1;
    ads.vendorPlacements = {{"rewardedVideo", AdKind::Rewarded}};
    AdsManager& manager =
        StartAdsManager(ads, [](AdsManager& m) { m.vendorZoneV4VC = "rewardedVideo"; });
    ASSERT_TRUE(manager.CheckVideo());
    EnterGarage();
    Tap("Previous Car");  // car 3, 3000 coins
    Tap("Buy Car");
    ASSERT_TRUE(Shown("Offer Window"));
    ASSERT_TRUE(Shown("Offer Video"));
    EXPECT_EQ(TextOf(Object("Offer Window/Card/Body")->GetComponent<Text>()),
              "Watch a video for 1000 free coins, or top up in the coin shop.");
    Tap("Offer Video");
    EXPECT_FALSE(Shown("Offer Window"));
    ASSERT_NE(sim.shown(), nullptr);
    EXPECT_EQ(sim.shown()->kind, AdKind::Rewarded);
    ads.fill = 0;  // later loads find no video
    sim.SetSettings(ads);
    Frames(70);
    ASSERT_TRUE(sim.Close());
    Frames(20);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart + 1000);
    EXPECT_EQ(rt().stats().Number("earned.rewarded"), 1000);

    // The second network's video is offered next; once it is watched, neither service has
    // one, and the window offers the coin shop alone.
    Tap("Buy Car");
    ASSERT_TRUE(Shown("Offer Video"));
    Tap("Offer Video");
    Frames(70);
    ASSERT_TRUE(sim.Close());
    Frames(20);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), kStart + 2000);
    prefs.SetInt("TotalCoins", 0);
    Tap("Buy Car");
    ASSERT_TRUE(Shown("Offer Window"));
    EXPECT_FALSE(Shown("Offer Video"));
}

}  // namespace
}  // namespace lf::test

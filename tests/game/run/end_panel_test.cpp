// The end panels' run figures (coins, bandits, distance, time, the cause of a loss), the coins
// flying into the balance, and the win panel's offer to double the run's coins for a rewarded
// video: paid once, by the score manager, and only for a video watched to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ad_overlay.h"
#include "game/ads/ads_manager.h"
#include "game/run/coin_flight.h"
#include "game/run/front_crash.h"
#include "game/run/run_fixture.h"
#include "platform/stats.h"

namespace lf::test {
namespace {

using DeathFrom = FrontCrash::DeathFrom;

constexpr int kFlyingCoins = 4;

class EndPanelTest : public RunFixture {
  protected:
    void ExtraScene(Engine& e) override {
        crash = &player->AddComponent<FrontCrash>();
        // Shown, so the distance is counted towards a FREE RIDE record as in the game.
        score->distanceText = &e.CreateObject("Distance").AddComponent<Text>();
        for (bool win : {true, false}) {
            GameObject& panel = *(win ? score->winPanel : score->losePanel);
            ScoreManager::RunFigures& f = win ? score->winFigures : score->loseFigures;
            f.coins = &Child(e, panel, "Run Coins").AddComponent<Text>();
            f.bandits = &Child(e, panel, "Bandits").AddComponent<Text>();
            f.distance = &Child(e, panel, "Distance").AddComponent<Text>();
            f.time = &Child(e, panel, "Time").AddComponent<Text>();
            auto& flight = panel.AddComponent<CoinFlight>();
            flight.from = f.coins->GetComponent<RectTransform>();
            flight.to = Child(e, panel, "Coin Icon").GetComponent<RectTransform>();
            flight.balance = win ? score->totalScoreWin : score->totalScoreLose;
            for (int i = 0; i < kFlyingCoins; ++i) {
                GameObject& coin = Child(e, panel, "Flying Coin");
                coin.SetActive(false);
                flight.coins.emplace_back(coin.GetComponent<RectTransform>());
            }
            f.flight = flight;
        }
        score->deathCause = &Child(e, *score->losePanel, "Cause").AddComponent<Text>();
        GameObject& offer = Child(e, *score->winPanel, "Double Coins");
        offer.SetActive(false);
        score->doubleCoinsButton = offer;
        if (withAds) {
            GameObject& go = e.CreateObject("AdsManager");
            ads = &go.AddComponent<AdsManager>();
            ads->vendorGameId = "1";
            ads->vendorDefaultZone = "video";
            ads->vendorZoneV4VC = "rewardedVideo";
        }
    }

    // The run ends; frames until its panel is up (3 s of real time and one more frame).
    void End(bool win, DeathFrom cause = DeathFrom::Bandit) {
        if (win)
            score->Finish(true);
        else
            crash->PlayerDead(cause);
        Frames(182);
        ASSERT_TRUE(Shown(win ? score->winPanel : score->losePanel));
    }

    // The services start and load both kinds of ad, with settings of the test's.
    void StartAds(double fill = 1) {
        AdSettings s;
        s.latency = 0.1;
        s.fill = fill;
        s.rewardedSeconds = 1;
        s.vendorPlacements = {{"video", AdKind::Interstitial}, {"rewardedVideo", AdKind::Rewarded}};
        sim().SetSettings(s);
        ads->Init(true);
        Frames(30);
    }
    AdSimulation& sim() { return rt().GetSubsystem<AdOverlay>()->simulation(); }
    void Watch(bool toTheEnd) {
        ASSERT_NE(sim().shown(), nullptr);
        if (!toTheEnd) {
            ASSERT_TRUE(sim().Skip());
        } else {
            while (!sim().shown()->over()) Frames(1);
            ASSERT_TRUE(sim().Close());
        }
        Frames(2);
    }
    std::string Says(const Ref<Text>& t) const { return t ? t->text : "<none>"; }
    bool OfferShown() const { return Shown(score->doubleCoinsButton); }

    GameObject& Child(Engine& e, GameObject& parent, std::string_view name) {
        GameObject& go = e.CreateObject(name, &parent.transform());
        go.AddComponent<RectTransform>();
        return go;
    }

    FrontCrash* crash = nullptr;
    AdsManager* ads = nullptr;
    bool withAds = false;
};

TEST_F(EndPanelTest, TheFiguresAreThoseOfTheRun) {
    struct Case {
        const char* what;
        bool freeRide;
        bool win;
        DeathFrom cause;
        const char* causeText;  // null: no cause shown
    };
    const Case cases[] = {
        {"a win", false, true, DeathFrom::Bandit, nullptr},
        {"traffic", false, false, DeathFrom::TrafficCar, "CRASHED INTO TRAFFIC"},
        {"the boss truck's side", false, false, DeathFrom::Truck, "SIDESWIPED BY THE BOSS TRUCK"},
        {"the boss truck's end", false, false, DeathFrom::Truck_InstaKill,
         "HIT THE BOSS TRUCK HEAD-ON"},
        {"the walls", false, false, DeathFrom::Wall, "SCRAPED APART ON THE WALLS"},
        {"a slow wall", false, false, DeathFrom::Wall_InstaKill, "STALLED AGAINST THE WALL"},
        {"bandits", false, false, DeathFrom::Bandit, "SHOT DOWN BY A BANDIT"},
        {"the boss's gun", false, false, DeathFrom::Boss_Bullet, "SHOT DOWN BY THE BOSS"},
        {"bombs", false, false, DeathFrom::Boss_Bomb, "BLOWN UP BY A BOMB"},
        {"a standstill", false, false, DeathFrom::Stopping, "YOUR CAR STOPPED MOVING"},
        {"a FREE RIDE record", true, false, DeathFrom::Boss_Bomb, "BLOWN UP BY A BOMB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        prefs.SetInt("TotalCoins", 535);  // with the run's coins, stored as they were picked up
        prefs.SetInt("CurrentLevel", c.freeRide ? 3 : 1);
        Row(1).killForWin = 10;  // the kills below raise no boss
        Build();
        for (int i = 0; i < 3; ++i) level->CheckScore(true);
        level->CheckScore(false);  // traffic counts as destroyed, not as a bandit
        score->AddCurrentCoins(35);
        player->transform().setPosition({0, 0, 1234.7f});
        Frames(60 * 75);  // 75 s of play at time scale 2
        End(c.win, c.cause);
        const ScoreManager::RunFigures& f = c.win ? score->winFigures : score->loseFigures;
        EXPECT_EQ(Says(f.coins), "+35");
        EXPECT_EQ(Says(f.bandits), "3");
        EXPECT_EQ(Says(f.distance), "1.23 KM");
        EXPECT_EQ(Says(f.time), "1:15");
        EXPECT_EQ(Says(score->deathCause), c.causeText ? c.causeText : "");
        EXPECT_EQ(Shown(score->bestPanel), c.freeRide);
        if (c.freeRide) {
            EXPECT_EQ(Says(score->bestRecord), "1.234");
        }
        // The coins fly into the balance, which ends where the store stands.
        Frames(120);
        EXPECT_EQ(Says(c.win ? score->totalScoreWin : score->totalScoreLose), "535");
        rt().Shutdown();
    }
}

TEST_F(EndPanelTest, TheTimeLeavesOutPausesAndTheEndOfTheRun) {
    Build();
    Frames(60 * 10);
    menu->Pause();
    Frames(60 * 30);
    menu->Resume();
    Frames(60 * 5);
    End(false);
    Frames(60 * 20);  // the frozen panel
    EXPECT_EQ(Says(score->loseFigures.time), "0:15");
    EXPECT_EQ(Says(score->loseFigures.distance), "0.00 KM");
}

TEST_F(EndPanelTest, TheBalanceCountsUpAsTheCoinsLand) {
    prefs.SetInt("TotalCoins", 1000);
    Build();
    score->AddCurrentCoins(80);
    prefs.SetInt("TotalCoins", 1080);  // the coins went to the store as they were picked up
    End(true);
    CoinFlight& flight = *score->winFigures.flight;
    ASSERT_TRUE(flight.flying());
    // The balance steps up a quarter of the run's coins with each coin that lands.
    std::vector<std::string> shown{Says(score->totalScoreWin)};
    for (int i = 0; i < 120 && flight.flying(); ++i) {
        Frames(1);
        if (Says(score->totalScoreWin) != shown.back()) shown.push_back(Says(score->totalScoreWin));
    }
    EXPECT_FALSE(flight.flying());
    EXPECT_EQ(shown, (std::vector<std::string>{"1000", "1020", "1040", "1060", "1080"}));
    for (const auto& coin : flight.coins) EXPECT_FALSE(coin->gameObject().activeSelf());
}

class DoubleCoinsTest : public EndPanelTest {
  protected:
    DoubleCoinsTest() { withAds = true; }
    // A won run that collected `coins`, its panel up with the services ready.
    void Won(int coins, double fill = 1) {
        prefs.SetInt("TotalCoins", 200 + coins);
        Build();
        StartAds(fill);
        score->AddCurrentCoins(coins);
        End(true);
        Frames(90);  // the coins have landed
    }
};

TEST_F(DoubleCoinsTest, AVideoWatchedToTheEndPaysTheRunsCoinsOnce) {
    Won(150);
    ASSERT_TRUE(score->DoubleCoinsOffered());
    EXPECT_TRUE(OfferShown());
    score->DoubleCoins();
    ASSERT_NE(sim().shown(), nullptr);
    EXPECT_EQ(sim().shown()->kind, AdKind::Rewarded);
    Watch(true);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 500);
    EXPECT_TRUE(score->coinsDoubled());
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(Says(score->winFigures.coins), "+300");
    EXPECT_EQ(rt().stats().Number("earned.rewarded"), 150);
    EXPECT_EQ(rt().stats().Number("ads.rewards"), 1);
    Frames(90);
    EXPECT_EQ(Says(score->totalScoreWin), "500");

    // Once per run: no second offer, and a later payout pays nothing.
    Frames(60);
    EXPECT_FALSE(score->DoubleCoinsOffered());
    score->DoubleCoins();
    EXPECT_EQ(sim().shown(), nullptr);
    ads->Reward();
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 500);
}

TEST_F(DoubleCoinsTest, ASkippedVideoPaysNothingAndTheOfferStands) {
    Won(150);
    score->DoubleCoins();
    Watch(false);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 350);
    EXPECT_FALSE(score->coinsDoubled());
    Frames(30);  // the skipped video's service loads again; the other one has its video
    EXPECT_TRUE(OfferShown());
    score->DoubleCoins();
    Watch(true);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 500);
}

TEST_F(DoubleCoinsTest, NoOfferWithoutAVideoCoinsOrAWin) {
    struct Case {
        const char* what;
        double fill;
        int coins;
        bool win;
    };
    const Case cases[] = {{"no video ready", 0, 150, true},
                          {"no coins to double", 1, 0, true},
                          {"a loss", 1, 150, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        Build();
        StartAds(c.fill);
        score->AddCurrentCoins(c.coins);
        End(c.win);
        Frames(30);
        EXPECT_FALSE(score->DoubleCoinsOffered());
        EXPECT_FALSE(OfferShown());
        score->DoubleCoins();
        EXPECT_EQ(sim().shown(), nullptr);
        rt().Shutdown();
    }
}

}  // namespace
}  // namespace lf::test

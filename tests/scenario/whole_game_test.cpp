// The whole game as a player meets it, pressed through the interface as a finger would: the
// first start refuses personalised ads, the logo gives way to the garage, the bot takes the
// wheel for level 1 and wins it (its bandits and its boss), a rewarded video doubles the run's
// coins, leaving shows no interstitial to a player who has won one level, the garage shows the
// new level, free coins pay for a rewarded video, the settings open and the game is quit. Headless,
// and in a real window under Xvfb with a picture of every screen (when LANEFIRE_SCREENSHOT_DIR is
// set). The window draws every frame of the menus but only the second before each picture of the
// run: drawing minutes of play in software would take minutes, and the frames between are the same
// game drawn or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/autoplay.h"
#include "app/game_host.h"
#include "engine/ui/ad_overlay.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_system.h"
#include "game/ads/ads_manager.h"
#include "game/core/garage_values.h"
#include "game/core/saved_keys.h"
#include "game/menus/main_menu.h"
#include "game/run/score_manager.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/memory_services.h"
#include "support/ui_finger.h"

namespace lf {
namespace {

// The program's own host on in-memory services, headless or in a window.
class GameSession {
  public:
    // shots: the folder for pictures; empty for a headless session.
    explicit GameSession(std::string shots) : shots_(std::move(shots)), services_(11) {
        RuntimeServices s = services_.Services();
        s.headless = true;  // the session draws the window itself, when it wants
        app::HostOptions o;
        o.headless = shots_.empty();
        o.audioDevice = false;
        o.autoplay = true;  // off until the run: the test presses the screens itself
        o.consent = false;
        // Shorter ads than the game's, so the session stays short; the same in both modes.
        o.ads.latency = 0.3;
        o.ads.interstitialSeconds = 3;
        o.ads.rewardedSeconds = 6;
        host_ = std::make_unique<app::GameHost>(s, o);
        WindowOptions w;
        std::string error;
        if (!host_->AddBackends(shots_.empty() ? nullptr : &w, &services_.app, &error) ||
            !host_->RegisterGame(&error))
            ADD_FAILURE() << error;
        bot_ = rt().GetSubsystem<app::Autoplay>();
        if (bot_) bot_->SetActive(false);
    }

    Runtime& rt() { return host_->runtime(); }
    MemoryServices<>& services() { return services_; }
    AdSimulation& ads() { return rt().GetSubsystem<AdOverlay>()->simulation(); }
    std::string Scene() { return rt().scenes().activeSceneName(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt().Tick(app::GameHost::kHeadlessFrame);
            if (draw_ && host_->window()) {
                BuildInterface();
                host_->window()->Render();
            }
        }
    }
    void Draw(bool draw) { draw_ = draw; }
    app::Autoplay* bot() { return bot_; }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }

    bool Shown(std::string_view path) { return test::FindShown(rt(), path) != nullptr; }

    // A finger down and up on a shown control, a frame each, then a frame for what follows.
    void Tap(std::string_view path) {
        GameObject* target = test::FindShown(rt(), path);
        ASSERT_NE(target, nullptr) << path << " is not on screen";
        test::TapCentre(rt(), *target, 2, [this] { Frames(1); });
        Frames(1);
    }

    // Sits through the ad on screen and closes it (headless ads end by themselves).
    void WatchAd() {
        for (int i = 0; i < 60 * 60 && ads().shown() && !ads().shown()->over(); ++i) Frames(1);
        Frames(2);
        if (ads().shown()) Tap(AdOverlay::kCloseName);
        Frames(2);
    }

    // A picture of the window (nothing headless).
    void Shot(const std::string& name) {
        if (shots_.empty()) return;
        BuildInterface();
        std::string error;
        EXPECT_TRUE(host_->window()->SaveScreenshot(shots_ + "/game_" + name + ".png", &error))
            << error;
    }

    std::string Balance() {
        MainMenu* m = rt().FindObjectOfType<MainMenu>();
        return m && m->totalCoins ? m->totalCoins->text : "<no garage>";
    }
    std::string LevelShown() {
        MainMenu* m = rt().FindObjectOfType<MainMenu>();
        return m && m->levelText ? m->levelText->text : "<no garage>";
    }

  private:
    // The runtime draws nothing by itself, so neither does the interface: it is laid out for
    // the window each time the session draws.
    void BuildInterface() { rt().GetSubsystem<UiSystem>()->BuildDrawList(); }

    std::string shots_;
    MemoryServices<> services_;
    std::unique_ptr<app::GameHost> host_;
    app::Autoplay* bot_ = nullptr;
    bool draw_ = true;
};

// The bot plays the run until its panel is up: true when that is the win panel.
bool BotWinsTheRun(GameSession& s) {
    ScoreManager* score = s.rt().FindObjectOfType<ScoreManager>();
    if (!score || !s.bot()) return false;
    s.bot()->SetActive(true);
    s.Draw(false);
    constexpr int kMaxFrames = 60 * 60 * 5;
    auto panelUp = [&] {
        return score->fin && s.rt().time().timeScale() == 0 &&
               (s.Shown("Win Panel") || s.Shown("Lose Panel"));
    };
    for (int i = 0; i < kMaxFrames && !panelUp(); ++i) {
        s.Frames(1);
        if (i == 60 * 9) s.Draw(true);  // a second of the road to the first picture
        if (i == 60 * 10) {
            s.Shot("4_level");
            s.Draw(false);
        }
    }
    s.bot()->SetActive(false);
    s.Draw(true);
    s.Seconds(1);
    return s.Shown("Win Panel");
}

void PlayTheWholeGame(GameSession& s) {
    Prefs& prefs = s.services().prefs;
    ASSERT_TRUE(s.rt().StartScene(0));
    s.Frames(30);
    EXPECT_EQ(s.Scene(), "Startup");
    EXPECT_TRUE(s.Shown("Privacy Panel"));
    s.Shot("1_privacy");

    s.Tap("Refuse");
    EXPECT_EQ(prefs.GetInt(SavedKeys::PP), 1);
    EXPECT_EQ(prefs.GetInt(SavedKeys::GDPR, -1), 0);
    EXPECT_FALSE(s.Shown("Privacy Panel"));
    s.Seconds(1);
    s.Shot("2_logo");
    s.Seconds(4.5f);
    ASSERT_EQ(s.Scene(), "Garage");
    const int start = GarageValues::Instance(s.rt())->startingScore;
    EXPECT_EQ(s.Balance(), std::to_string(start));
    EXPECT_EQ(s.LevelShown(), "LEVEL 1");
    EXPECT_TRUE(s.Shown("Links/Free Coins"));
    s.Frames(30);
    s.Shot("3_garage_links");

    // No interstitial for a new player: straight into the level.
    s.Tap("Play");
    ASSERT_EQ(s.Scene(), "Level");
    EXPECT_EQ(s.ads().shown(), nullptr);
    // The bot wins most first levels, not all: a change to the simulation can turn this seed
    // into one it loses, and then the session wants another seed that it wins.
    ASSERT_TRUE(BotWinsTheRun(s)) << "the bot lost level 1 with the session's seed";
    EXPECT_EQ(s.rt().stats().Number("bosses"), 1);
    EXPECT_EQ(prefs.GetInt("CurrentLevel"), 1);
    s.Shot("5_win");

    // The win panel offers to double the run's coins for a rewarded video; watched to its end,
    // it pays them again and the offer goes.
    ScoreManager* score = s.rt().FindObjectOfType<ScoreManager>();
    const int runCoins = score->currentCoins;
    const int beforeDouble = prefs.GetInt("TotalCoins");
    ASSERT_GT(runCoins, 0);
    ASSERT_TRUE(s.Shown("Win Panel/Card/Double Coins"));
    s.Tap("Win Panel/Card/Double Coins");
    ASSERT_NE(s.ads().shown(), nullptr);
    EXPECT_EQ(s.ads().shown()->kind, AdKind::Rewarded);
    s.WatchAd();
    EXPECT_EQ(prefs.GetInt("TotalCoins"), beforeDouble + runCoins);
    EXPECT_FALSE(s.Shown("Win Panel/Card/Double Coins"));
    s.Seconds(1.5f);
    s.Shot("6_doubled");
    EXPECT_EQ(s.rt().stats().Number("earned.rewarded"), runCoins);

    // Leaving the run: a new player sees no interstitial before the second level is won.
    s.Tap("Win Panel/Card/Exit");
    EXPECT_EQ(s.ads().shown(), nullptr);
    s.Seconds(1);
    ASSERT_EQ(s.Scene(), "Garage");
    EXPECT_EQ(s.LevelShown(), "LEVEL 2");
    EXPECT_EQ(s.Balance(), std::to_string(prefs.GetInt("TotalCoins")));
    const int before = prefs.GetInt("TotalCoins");

    // Free coins: a rewarded video watched to its end pays 1000.
    s.Tap("Links/Free Coins");
    ASSERT_NE(s.ads().shown(), nullptr);
    EXPECT_EQ(s.ads().shown()->kind, AdKind::Rewarded);
    s.Seconds(2);
    s.Shot("7_rewarded");
    s.WatchAd();
    EXPECT_EQ(prefs.GetInt("TotalCoins"), before + 1000);
    EXPECT_EQ(s.Balance(), std::to_string(before + 1000));
    EXPECT_FALSE(s.rt().suspended());

    s.Tap("Open Settings");
    EXPECT_TRUE(s.Shown("Settings Window"));
    s.Shot("8_settings");
    s.Tap("Close Settings");
    EXPECT_FALSE(s.Shown("Settings Window"));

    // Quitting keeps everything: the next start skips the question and uses the refusal.
    s.services().app.Quit();
    EXPECT_TRUE(s.rt().quitRequested());
    int consentRecords = 0;
    for (const AdRecord& r : s.ads().records()) {
        if (r.event != "SetPIDataUseConsent") continue;
        EXPECT_EQ(r.detail.view(), "NoBehavioral");
        ++consentRecords;
    }
    EXPECT_EQ(consentRecords, 1);
    EXPECT_EQ(s.ads().Count(AdService::Vendor, "SetMetaData"), 0) << "no consent record sent";
}

TEST(WholeGame, FromTheFirstStartToQuittingHeadless) {
    GameSession s("");
    PlayTheWholeGame(s);
}

TEST(WholeGameScreenshot, FromTheFirstStartToQuittingInAWindow) {
    const char* dir = std::getenv("LANEFIRE_SCREENSHOT_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "LANEFIRE_SCREENSHOT_DIR not set (needs a display)";
    GameSession s(dir);
    PlayTheWholeGame(s);
}

}  // namespace
}  // namespace lf

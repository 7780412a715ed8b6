// The ad on screen: a modal overlay over every scene, its countdown and buttons, the game
// suspended beneath it, and the services' callbacks arriving between frames.

#include "engine/ui/ad_overlay.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/time.h"

namespace lf {
namespace {

// Counts the frames the game gets and hears the vendor service.
class Counter final : public Component, public VendorAdsListener {
  public:
    void Update() override { ++updates; }
    void OnVendorShowComplete(std::string_view, VendorShowCompletion c) override {
        completion = c;
        ++completions;
        // Remembers how far the game had got when the callback came, which tells whether it
        // arrived before or after that frame's Update.
        updatesAtCompletion = updates;
    }
    int updates = 0;
    int completions = 0;
    // No update count can be -1, so this value means that no completion has come.
    int updatesAtCompletion = -1;
    VendorShowCompletion completion = VendorShowCompletion::Unknown;
};

class AdOverlayTest : public test::UiTest {
  protected:
    AdOverlayTest() : overlay_(AdOverlay::Install(rt(), Settings(), 9)) {
        // The builders run when their scene is built and capture this, which sets counter_. The
        // pointer belongs to the Game scene and must not be used once that scene is gone.
        rt().scenes().AddToBuild("Game", [this](Engine& e) {
            counter_ = &e.CreateObject("Game").AddComponent<Counter>();
            // A button of the game's own under the overlay.
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            GameObject& under = e.CreateObject("Under", &canvas.transform());
            // Stretched over the whole canvas, so a tap that got through the ad would be sure to
            // press it.
            under.AddComponent<RectTransform>().Stretch();
            under.AddComponent<Image>();
            under.AddComponent<Button>().onClick.AddListener([this] { ++gamePresses_; });
        });
        rt().scenes().AddToBuild("Other", [](Engine& e) { e.CreateObject("Other"); });
        rt().StartScene("Game");
    }

    // Half a second of latency is 30 frames, so the waits of 40 frames leave some room.
    static AdSettings Settings() {
        AdSettings s;
        s.latency = 0.5;
        s.vendorPlacements = {{"video", AdKind::Interstitial}, {"rewardedVideo", AdKind::Rewarded}};
        return s;
    }

    // The vendor started with both placements loaded.
    void Loaded() {
        VendorAds& vendor = rt().vendorAds();
        vendor.Initialize("4511023", false, counter_);
        Frame(40);
        vendor.Load("video", counter_);
        vendor.Load("rewardedVideo", counter_);
        Frame(40);
    }

    // Gives null for a control that is missing and for one that is hidden, so tests need not care
    // which way the overlay withholds a button.
    GameObject* Control(std::string_view name) {
        GameObject* go = rt().Find(name);
        return go && go->activeInHierarchy() ? go : nullptr;
    }
    void Press(std::string_view name) {
        GameObject* go = Control(name);
        ASSERT_NE(go, nullptr) << name;
        // The rectangle is read right after this, so the layout must be current or the tap could
        // land where the button used to be.
        ui().UpdateLayout();
        // Goes through a real tap instead of calling the button, so a covered or unreachable
        // button fails the test.
        Tap(go->GetComponent<RectTransform>()->pixelRect().center());
    }
    std::string Countdown() {
        GameObject* go = rt().Find("AdCountdown");
        return go ? go->GetComponent<Text>()->text : "";
    }

    AdOverlay& overlay_;
    Counter* counter_ = nullptr;
    int gamePresses_ = 0;
};

TEST_F(AdOverlayTest, AnInterstitialCoversAndSuspendsTheGameUntilClosed) {
    Loaded();
    // An unusual scale set beforehand, so the check at the end can tell suspending the game from
    // overwriting its time scale.
    rt().time().setTimeScale(2);
    rt().vendorAds().Show("video", counter_);
    Frame();
    ASSERT_NE(overlay_.root(), nullptr);
    EXPECT_TRUE(rt().suspended());
    EXPECT_EQ(rt().Find("AdTitle")->GetComponent<Text>()->text, "Advertisement");
    // About 4.98 s remain after a frame, and the label still shows 5.
    EXPECT_EQ(Countdown(), "Close in 5");
    EXPECT_EQ(Control(AdOverlay::kCloseName), nullptr) << "no close button during the countdown";
    EXPECT_EQ(Control(AdOverlay::kSkipName), nullptr) << "interstitials are not skipped";

    // Taken with the ad already up; everything the game counts must stand still from here while
    // real time moves on.
    int updates = counter_->updates;
    double game = rt().time().gameSeconds();
    double real = rt().time().realSeconds();
    Tap(ui().screenSize() * 0.5f);  // on the ad: the game's button beneath hears nothing
    Frame(4 * 60);
    EXPECT_EQ(counter_->updates, updates);
    EXPECT_EQ(rt().time().gameSeconds(), game);
    EXPECT_EQ(rt().time().deltaTime(), 0);
    EXPECT_GT(rt().time().realSeconds(), real + 4);
    EXPECT_EQ(gamePresses_, 0);
    // The tap was not lost: the ad took it and recorded a click.
    EXPECT_EQ(overlay_.simulation().Count(AdService::Vendor, "Click"), 1);

    // Completes the 5 s, at which point the text changes and the close button appears.
    Frame(60);
    EXPECT_EQ(Countdown(), "You can close the ad now");
    Press(AdOverlay::kCloseName);
    Frame();
    EXPECT_EQ(overlay_.root(), nullptr);
    EXPECT_FALSE(rt().suspended());
    EXPECT_EQ(counter_->completions, 1);
    EXPECT_EQ(counter_->completion, VendorShowCompletion::Completed);
    // The completion arrived before any further game update, so the game's next Update already
    // knows the outcome.
    EXPECT_EQ(counter_->updatesAtCompletion, updates) << "delivered before the game's frame";
    // One more frame, to see the game's updates and its time move again.
    Frame();
    EXPECT_GT(counter_->updates, updates);
    EXPECT_GT(rt().time().gameSeconds(), game);
    EXPECT_EQ(rt().time().timeScale(), 2) << "the game's time scale is left as it was";
    EXPECT_EQ(rt().stats().Number("ads.vendor.interstitial"), 1);
}

TEST_F(AdOverlayTest, ARewardedVideoIsSkippedOrWatchedToTheEnd) {
    Loaded();
    rt().vendorAds().Show("rewardedVideo", counter_);
    Frame(60);
    // One of the 15 s has passed.
    EXPECT_EQ(Countdown(), "Watch to the end for your reward: 14 s");
    Press(AdOverlay::kSkipName);
    Frame();
    EXPECT_EQ(overlay_.root(), nullptr);
    EXPECT_EQ(counter_->completion, VendorShowCompletion::Skipped);

    // The skipped show used up the loaded ad, so it has to be loaded again.
    rt().vendorAds().Load("rewardedVideo", counter_);
    Frame(40);
    rt().vendorAds().Show("rewardedVideo", counter_);
    // One frame past the full 15 s, when the skip button gives way to the close button.
    Frame(15 * 60 + 1);
    EXPECT_EQ(Control(AdOverlay::kSkipName), nullptr);
    EXPECT_EQ(Countdown(), "Reward earned! Close to collect it");
    Press(AdOverlay::kCloseName);
    Frame();
    EXPECT_EQ(counter_->completion, VendorShowCompletion::Completed);
    // Both shows count, the skipped one too.
    EXPECT_EQ(rt().stats().Number("ads.vendor.rewarded"), 2);
}

TEST_F(AdOverlayTest, TheOverlayOutlivesASceneChange) {
    Loaded();
    rt().vendorAds().Show("video", counter_);
    Frame();
    // Requested while the ad is up; the request is kept and carried out after the ad closes.
    rt().scenes().LoadScene("Other");
    Frame(5 * 60);
    EXPECT_EQ(rt().scenes().activeSceneName(), "Game") << "no scene is built while suspended";
    ASSERT_NE(overlay_.root(), nullptr);
    Press(AdOverlay::kCloseName);
    Frame(2);
    EXPECT_EQ(rt().scenes().activeSceneName(), "Other");
    EXPECT_EQ(rt().Find("AdOverlay"), nullptr);
}

TEST_F(AdOverlayTest, HeadlessAdsEndByThemselves) {
    AdSettings s = Settings();
    s.finishByThemselves = true;
    // Replaces the settings given to Install before anything is loaded or shown.
    overlay_.simulation().SetSettings(s);
    Loaded();
    rt().vendorAds().Show("rewardedVideo", counter_);
    // 902 frames, just past the 15 s. No button is pressed, so the ad has to end and release the
    // game on its own.
    Frame(15 * 60 + 2);
    EXPECT_EQ(overlay_.root(), nullptr);
    EXPECT_FALSE(rt().suspended());
    EXPECT_EQ(counter_->completion, VendorShowCompletion::Completed);
}

}  // namespace
}  // namespace lf

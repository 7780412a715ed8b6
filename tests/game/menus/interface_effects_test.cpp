// The pulsing button with its spark, the store switch and the links panel.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/ads/ads_fixture.h"
#include "game/menus/amazon_switcher.h"
#include "game/menus/button_scale.h"
#include "game/menus/og_panel.h"
#include "platform/app.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {
namespace {

// Checks three parts of the menus: a button that pulses while a spark crosses it, an object shown
// or hidden by store, and a panel of link buttons. The pulse tests build one button, step frames
// and read its scale and the spark's position back through the fixture. The store and link tests
// use the ads fixture instead, since their results depend on whether an ads manager exists and for
// which market it was built. Their tables shut the runtime down after each row, so that the next
// row builds its scene afresh.
class ButtonScaleTest : public test::GameTest {
  protected:
    ButtonScale& Build(bool withSpark) {
        Scene([=, this](Engine& e) {
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            GameObject& button = e.CreateObject("Play", &canvas.transform());
            button.AddComponent<RectTransform>().Pin({0.5f, 0.5f}, {0, 0}, {400, 160});
            ButtonScale& pulse = button.AddComponent<ButtonScale>();
            pulse.speedScale = 0.5f;
            // The spark runs from -50 to 50 on each axis, so this speed makes a crossing last
            // about one second, or 60 frames.
            pulse.speedSpark = 100;
            if (withSpark) {
                GameObject& spark = e.CreateObject("Spark", &button.transform());
                pulse.spark = spark.AddComponent<RectTransform>();
            }
            pulse_ = &pulse;
        });
        // This relies on Scene having run the builder already, as pulse_ is set in there.
        return *pulse_;
    }
    float ScaleX() { return pulse_->transform().localScale().x; }
    // Valid only after Build(true); without a spark there is no transform to read.
    Vector3 Spark() { return pulse_->spark->transform().localPosition(); }

    ButtonScale* pulse_ = nullptr;
};

TEST_F(ButtonScaleTest, PulsesBetweenJustBelowOneAndJustAboveTheTop) {
    ButtonScale& pulse = Build(false);
    Frames(1);
    EXPECT_EQ(ScaleX(), 1) << "nothing moves on the first frame";
    EXPECT_TRUE(pulse.init);
    // The furthest the scale can move in one frame of 1/60 s: 0.5 / 60, about 0.0083.
    const float frameStep = pulse.speedScale / 60;
    float lo = 1, hi = 1, last = 1;
    int turns = 0;
    bool growing = true;
    rt().time().setTimeScale(0);  // real time drives it: a paused game changes nothing
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1);
        float x = ScaleX();
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        // A change of direction counts as one turn. Growing starts out true, so the first turn
        // counted is the one at the top.
        if ((x > last) != growing) {
            growing = x > last;
            ++turns;
        }
        last = x;
        Vector3 s = pulse.transform().localScale();
        EXPECT_FLOAT_EQ(s.y, s.x);
        EXPECT_FLOAT_EQ(s.z, s.x);
    }
    // The scale turns back only after it has passed a limit, so it must go beyond both ends, yet
    // by no more than one frame's step. The extra 1e-5 allows for float rounding.
    EXPECT_GT(hi, ButtonScale::kLargest);
    EXPECT_LE(hi, ButtonScale::kLargest + frameStep + 1e-5f);
    EXPECT_LT(lo, 1);
    EXPECT_GE(lo, 1 - frameStep - 1e-5f);
    // Top, bottom and top again: three turns show that the pulse repeats and does not stop after
    // one swing.
    EXPECT_GE(turns, 3);
}

TEST_F(ButtonScaleTest, ALongFrameMovesOnlyAsFarAsTheStepCap) {
    ButtonScale& pulse = Build(true);
    // The first frame only sets things up and moves nothing, so the positions to measure from are
    // taken after it.
    Frames(1);
    float before = ScaleX();
    float sparkBefore = Spark().x;
    // One frame of a quarter second. Without the cap the scale would grow by 0.5 * 0.25 = 0.125
    // and the spark would jump 25 units.
    rt().Tick(0.25);
    EXPECT_NEAR(ScaleX() - before, pulse.speedScale * ButtonScale::kMaxStep, 1e-5f);
    EXPECT_NEAR(Spark().x - sparkBefore, pulse.speedSpark * ButtonScale::kMaxStep, 1e-4f);
}

TEST_F(ButtonScaleTest, TheSparkCrossesRestsTwoSecondsAndStartsAgain) {
    ButtonScale& pulse = Build(true);
    Frames(1);
    ExpectNear(Spark(), {-50, -50, 0});
    // 100 units at 100 per second: across in about a second, along the diagonal.
    Frames(59);
    // After 59 frames the spark has gone about 98.3 units and stands near 48.3. Two more frames
    // take it to about 51.7, so neither check depends on how frame 60, at almost exactly 50, is
    // rounded.
    EXPECT_LT(Spark().x, 50);
    EXPECT_FLOAT_EQ(Spark().x, Spark().y);
    Frames(2);
    ASSERT_GE(Spark().x, 50);
    const Vector3 arrived = Spark();
    int resting = 0;
    // The bound of 1000 ends the loop if the spark never leaves its resting place; the count below
    // then fails instead of the test hanging.
    while (Spark().x >= 50 && resting < 1000) {
        ExpectNear(Spark(), arrived);
        Frames(1);
        ++resting;
    }
    // Two seconds are 120 frames, and the frame of arrival is counted too; the tolerance of one
    // absorbs rounding in the summed time.
    EXPECT_NEAR(resting, 121, 1) << "2 s of rest, then back to the start";
    // The frame that puts the spark back does not move it as well, so it is seen exactly at the
    // start with its timer at 0.
    ExpectNear(Spark(), {-50, -50, 0});
    EXPECT_EQ(pulse.t, 0);
    Frames(1);
    EXPECT_GT(Spark().x, -50) << "and off again";
}

using test::AdsTest;

TEST_F(AdsTest, AmazonSwitcherShowsAnObjectOnlyInItsBuild) {
    struct Case {
        bool manager;
        Market market;
        bool isAmazon;
        bool shown;
    };
    // With a manager, an object shows when its isAmazon flag agrees with the market being Amazon.
    // Without one the market given in the row has no effect and the build counts as not Amazon.
    const Case cases[] = {
        {true, Market::GooglePlay, true, false}, {true, Market::GooglePlay, false, true},
        {true, Market::Amazon, true, true},      {true, Market::Amazon, false, false},
        {true, Market::AppStore, true, false},   {true, Market::AppStore, false, true},
        {false, Market::Amazon, true, false},    {false, Market::Amazon, false, true},
    };
    for (const Case& c : cases) {
        GameObject* target = nullptr;
        auto add = [&](Engine& e) {
            target = &e.CreateObject("Store Link");
            target->AddComponent<AmazonSwitcher>().isAmazon = c.isAmazon;
        };
        if (c.manager)
            Build(c.market, kDelay, add);
        else
            Scene(add);
        Frames(1);
        EXPECT_EQ(target->activeSelf(), c.shown)
            << c.manager << " " << static_cast<int>(c.market) << " " << c.isAmazon;
        rt().Shutdown();
    }
}

TEST_F(AdsTest, LinksPanelByBuild) {
    struct Case {
        bool manager;
        Market market;
        bool rateShown;        // the rate button starts hidden
        const char* moreLink;  // what "more games" opens, or nothing
    };
    // A panel outside any scene, used to read the default links. The table keeps pointers into its
    // strings, so it has to outlive the loop.
    const OgPanel defaults;
    const Case cases[] = {
        {true, Market::GooglePlay, true, defaults.googleLink.c_str()},
        {true, Market::Amazon, false, defaults.amazonLink.c_str()},
        {true, Market::AppStore, false, nullptr},
        {false, Market::GooglePlay, false, nullptr},
    };
    for (const Case& c : cases) {
        OgPanel* panel = nullptr;
        GameObject* rate = nullptr;
        auto add = [&](Engine& e) {
            GameObject& holder = e.CreateObject("Links");
            panel = &holder.AddComponent<OgPanel>();
            rate = &e.CreateObject("Rate", &holder.transform());
            // Hidden beforehand, so finding it active later proves that the panel itself switched
            // it on.
            rate->SetActive(false);
            panel->btnRate = rate;
        };
        if (c.manager)
            Build(c.market, kDelay, add);
        else
            Scene(add);
        Frames(1);
        SCOPED_TRACE(std::to_string(c.manager) + " " + std::to_string(static_cast<int>(c.market)));
        EXPECT_EQ(rate->activeSelf(), c.rateShown);

        // Counted afresh in each row, so links opened by earlier rows do not matter.
        const std::size_t opened = app.openedUrls().size();
        panel->OnBtnMore();
        if (c.moreLink) {
            ASSERT_EQ(app.openedUrls().size(), opened + 1);
            EXPECT_EQ(app.openedUrls().back(), c.moreLink);
        } else {
            EXPECT_EQ(app.openedUrls().size(), opened);
        }
        // This button opens nothing in any of these rows: the count stays where OnBtnMore left it.
        panel->OnBtnMarket();
        EXPECT_EQ(app.openedUrls().size(), opened + (c.moreLink ? 1 : 0));
        rt().Shutdown();
    }
}

TEST_F(AdsTest, LinksPanelOpensItsPagesAndAsksForFreeCoins) {
    OgPanel* panel = nullptr;
    AdsManager& ads = Build(Market::GooglePlay, kDelay, [&](Engine& e) {
        panel = &e.CreateObject("Links").AddComponent<OgPanel>();
    });
    Ready(ads);
    panel->fbLink = "https://social.example.com/someone";
    panel->OnBtnFb();
    panel->OnBtnVk();
    panel->OnBtnRate();
    const auto& urls = app.openedUrls();
    // Stops the test here if a link is absent, as the lines below index all three.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], "https://social.example.com/someone");
    EXPECT_EQ(urls[1], panel->vkLink);
    // The rate page is made from the fixed prefix and the app's own identifier, unlike the other
    // two, which are stored whole in the panel.
    EXPECT_EQ(urls[2], std::string(OgPanel::appLinkPrefix) + std::string(app.identifier()));
    for (const std::string& u : urls) EXPECT_TRUE(u.starts_with("https://")) << u;

    panel->OnBtnFreeCoins();
    ASSERT_NE(sim().shown(), nullptr);
    EXPECT_EQ(sim().shown()->kind, AdKind::Rewarded);
    WatchAndClose();
    // The coins are checked after the rewarded ad has been watched and closed, not at the press of
    // the button.
    EXPECT_EQ(Coins(), 1000);

    // Without a manager the button does nothing.
    rt().Shutdown();
    // The old panel went with the runtime, so the pointer is set again from the new scene.
    Scene([&](Engine& e) { panel = &e.CreateObject("Links").AddComponent<OgPanel>(); });
    Frames(1);
    panel->OnBtnFreeCoins();
    // Gives an ad that starts a frame late the chance to appear before the check.
    Frames(1);
    EXPECT_EQ(sim().shown(), nullptr);
}

}  // namespace
}  // namespace lf

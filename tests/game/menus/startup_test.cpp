// The start-up scene: the privacy question of the first start, the consent that reaches the ad
// services on every start, and the logo's timing before the garage.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/ad_overlay.h"
#include "game/ads/ads_manager.h"
#include "game/core/saved_keys.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/ui_finger.h"

namespace lf {
namespace {

class StartupTest : public ::testing::Test, protected test::HeadlessGame<> {
  protected:
    // The shipped start-up scene on a store this build stands for.
    void Start(Market market) {
        ASSERT_TRUE(rt().StartScene("Startup"));
        AdsManager* ads = AdsManager::Instance(engine());
        ASSERT_NE(ads, nullptr);
        ads->market = market;  // read first when the consent is handed over
    }
    AdSimulation& sim() { return rt().GetSubsystem<AdOverlay>()->simulation(); }

    // What the second network was told, or "" when nobody has told it yet.
    std::string ConsentSent() {
        std::string last;
        for (const AdRecord& r : sim().records())
            if (r.event == "SetPIDataUseConsent") last = r.detail.view();
        return last;
    }
    bool Shown(std::string_view name) {
        GameObject* go = rt().Find(name);
        return go && go->activeInHierarchy();
    }
    void Press(std::string_view name) {
        GameObject* go = rt().Find(name);
        ASSERT_NE(go, nullptr) << name;
        test::TapCentre(rt(), *go, 3, [this] { Frames(1); });
    }
    std::uint8_t LogoAlpha() { return rt().Find("Logo")->GetComponent<Image>()->color32().a; }
    std::string Scene() { return rt().scenes().activeSceneName(); }
};

TEST_F(StartupTest, ConsentFollowsThePlayersAnswerOnEveryBuild) {
    enum class Before { FirstStart, Accepted, Refused, AnsweredBeforeGdprWasKept };
    struct Case {
        Before before;
        const char* press;  // on the first start
        bool consent;
    };
    const Case cases[] = {
        {Before::FirstStart, "Accept", true},
        {Before::FirstStart, "Refuse", false},
        {Before::Accepted, nullptr, true},
        {Before::Refused, nullptr, false},
        {Before::AnsweredBeforeGdprWasKept, nullptr, false},
    };
    for (Market market : {Market::GooglePlay, Market::Amazon, Market::AppStore}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("market " + std::to_string(static_cast<int>(market)) + ", case " +
                         std::to_string(static_cast<int>(c.before)));
            prefs.DeleteAll();
            if (c.before != Before::FirstStart) prefs.SetInt(SavedKeys::PP, 1);
            if (c.before == Before::Accepted) prefs.SetInt(SavedKeys::GDPR, 1);
            if (c.before == Before::Refused) prefs.SetInt(SavedKeys::GDPR, 0);
            int metaBefore = sim().Count(AdService::Vendor, "SetMetaData");
            Start(market);
            Frames(2);
            if (c.press) Press(c.press);
            EXPECT_EQ(ConsentSent(), c.consent ? "YesBehavioral" : "NoBehavioral");
            const bool vendor = market != Market::Amazon;
            EXPECT_EQ(sim().Count(AdService::Vendor, "SetMetaData") - metaBefore,
                      vendor && c.consent ? 1 : 0);
            EXPECT_EQ(prefs.GetInt(SavedKeys::PP), 1);
            if (c.press) {
                EXPECT_EQ(prefs.GetInt(SavedKeys::GDPR, -1), c.consent ? 1 : 0);
            }
            rt().Shutdown();
        }
    }
}

TEST_F(StartupTest, TheFirstStartAsksAndWaitsForTheAnswer) {
    Start(Market::GooglePlay);
    Frames(60 * 10);
    EXPECT_TRUE(Shown("Privacy Panel"));
    EXPECT_EQ(LogoAlpha(), 0);
    EXPECT_EQ(Scene(), "Startup");
    EXPECT_EQ(ConsentSent(), "") << "no service is started before the answer";
    EXPECT_EQ(sim().Count(AdService::Vendor, "Initialize"), 0);

    Press("Refuse");  // down on one frame, up (the click) on the next
    EXPECT_FALSE(Shown("Privacy Panel"));
    EXPECT_EQ(LogoAlpha(), 255) << "after an answer the logo is at full strength at once";
    EXPECT_EQ(prefs.GetInt(SavedKeys::GDPR, -1), 0);

    Frames(60 * 5 - 2);
    EXPECT_EQ(Scene(), "Startup");
    Frames(3);
    EXPECT_EQ(Scene(), "Garage");
    EXPECT_NE(AdsManager::Instance(engine()), nullptr) << "the ad manager came along";
}

TEST_F(StartupTest, ALaterStartFadesTheLogoInThenLoadsTheGarage) {
    prefs.SetInt(SavedKeys::PP, 1);
    prefs.SetInt(SavedKeys::GDPR, 1);
    Start(Market::GooglePlay);
    Frames(1);
    EXPECT_FALSE(Shown("Privacy Panel"));
    // The fade's factor is 1.5 x the seconds since the app started: full after 0.67 s.
    Frames(14);
    EXPECT_GT(LogoAlpha(), 0);
    EXPECT_LT(LogoAlpha(), 255);
    Frames(30);
    EXPECT_EQ(LogoAlpha(), 255);
    // Its fade-out begins 5 s after the start and takes one frame.
    Frames(60 * 5 - 45);
    EXPECT_EQ(Scene(), "Startup");
    EXPECT_EQ(LogoAlpha(), 255);
    Frames(2);
    EXPECT_EQ(Scene(), "Garage");
}

}  // namespace
}  // namespace lf

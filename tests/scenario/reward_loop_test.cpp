// The reward loop as the bot meets it from a fresh install, a quarter of an hour of the whole
// game: interstitials come at a player's pace (none before the second level is won, none
// between a crash and its panel, at least the delay of play from one to the next), and every
// coin the balance gained or lost is accounted for by where it came from and what it bought.
#include <gtest/gtest.h>

#include "content/startup_scene.h"
#include "support/game_hour.h"

namespace lf {
namespace {

constexpr int kQuarterHour = 60 * 60 * 15;

TEST(RewardLoop, AQuarterHourFromAFreshInstall) {
    const test::HourResult r = test::PlayGameHour(3, kQuarterHour);
    ASSERT_GE(r.levelsWon, 3) << "the bot should be well into the game";

    ASSERT_FALSE(r.interstitials.empty()) << "the rules below should have had something to say";
    for (std::size_t i = 0; i < r.interstitials.size(); ++i) {
        const test::Interstitial& ad = r.interstitials[i];
        SCOPED_TRACE("interstitial " + std::to_string(i) + " at minute " +
                     std::to_string(ad.minute));
        EXPECT_GE(ad.levelsWon, content::kLevelsWonBeforeInterstitials);
        EXPECT_FALSE(ad.beforePanel);
        // The first after half the delay of play, then the whole delay; a frame's slack.
        const float delay = content::kDelayBetweenAds * (i == 0 ? 0.5f : 1.0f);
        EXPECT_GE(ad.playSeconds, delay - 1.0 / 60);
    }

    // What the balance gained and lost adds up to where it stands; the bot declines the doubled
    // coins, so every rewarded video it watched paid the free 1000.
    EXPECT_EQ(r.EarnedTotal() - r.spent, r.balance);
    EXPECT_EQ(r.earned[0], r.startingScore) << "the first-run amount";
    EXPECT_GT(r.earned[1], 0);
    EXPECT_EQ(r.earned[2], 1000.0 * r.rewardsPaid);
    EXPECT_EQ(r.earned[3] + r.earned[4], 0) << "no coin shop or developer coins";
}

}  // namespace
}  // namespace lf

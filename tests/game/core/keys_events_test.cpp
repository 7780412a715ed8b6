// Saved keys built from car numbers and list indices, and numbered analytics event names.

#include <gtest/gtest.h>

#include <string>

#include "game/core/analytics_events.h"
#include "game/core/saved_keys.h"

namespace lf {
namespace {

// Runs two tables of cases, one through the saved-key builders and one through FormatEventName,
// and compares each result with a literal. The keys name entries in the player's store, so a
// changed spelling would leave values saved under the old key unread.
TEST(SavedKeysTest, PerCarKeysAppendThePlainDecimalNumber) {
    struct Case {
        std::string key;
        const char* expected;
    };
    const Case cases[] = {
        {CarKey(0), "Car0"},
        {CarKey(10), "Car10"},
        {HealthUpgradeKey(2), "HealthUpgrade2"},
        {HealthUpgradeKey(10), "HealthUpgrade10"},
        {DamageUpgradeKey(11), "DamageUpgrade11"},
        {DamageUpgradeKey(3), "DamageUpgrade3"},
        {BestRecordKey(0), "BestRecord0"},
        {BestRecordKey(12), "BestRecord12"},
    };
    // The key is a std::string, so EXPECT_EQ compares the characters with the literal, not two
    // pointers.
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
    // The per-car prefixes are the main keys' own names.
    EXPECT_EQ(HealthUpgradeKey(4), std::string(StaticParams::HealthUpgrade) + "4");
    EXPECT_EQ(DamageUpgradeKey(4), std::string(StaticParams::DamageUpgrade) + "4");
}

TEST(AnalyticsEventsTest, NumberedNamesReplaceTheSlot) {
    struct Case {
        std::string_view format;
        int value;
        const char* expected;
    };
    // The slot is tried in the middle, at the end, twice and not at all. With two slots the value
    // 5 gives "55"; without one the value is dropped and the name comes back unchanged.
    const Case cases[] = {
        {AnalyticsEvents::LevelStart, 1, "Level_1_Start"},
        {AnalyticsEvents::LevelStart, 12, "Level_12_Start"},
        {AnalyticsEvents::LevelComplete, 0, "Level_0_Complete"},
        {AnalyticsEvents::HealthUpgrade, 3, "Health_Upgrade_num_3"},
        {AnalyticsEvents::DamageUpgrade, 6, "Damage_Upgrade_num_6"},
        {AnalyticsEvents::LevelStart, -4, "Level_-4_Start"},  // a negative keeps its sign
        {"Level {0}", 2147483647, "Level 2147483647"},
        {"{0}{0}", 5, "55"},
        {AnalyticsEvents::LevelFreeRideStart, 3, "Level_Free_Ride_Start"},  // no slot
    };
    for (const Case& c : cases) EXPECT_EQ(FormatEventName(c.format, c.value), c.expected);
}

}  // namespace
}  // namespace lf

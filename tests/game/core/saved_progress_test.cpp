// Saved values outside their meaning (a save edited by hand, a store from a build with longer
// tables) are brought inside it at start, each with a log line, and what is inside stays as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "game/core/garage_values.h"
#include "game/core/saved_progress.h"
#include "game/support/game_test.h"

namespace lf {
namespace {

// Runs ClampSavedProgress over a table of stored values and checks what it leaves in the prefs,
// how many corrections it returns and what it logs. The fixture first registers five levels and
// the garage price lists, because the expected limits follow from those sizes. Each row starts
// from cleared prefs and a cleared log, stores its values and runs the check twice: the first run
// may correct one value, the second must correct none.
constexpr int kCars = 4;

class SavedProgressTest : public test::GameTest {
  protected:
    SavedProgressTest() {
        // Five levels take the indexes 0 to 4, so 5, one past the last, is the highest
        // CurrentLevel that is kept.
        UseParams(test::MakeParams(5));
        auto garage = std::make_shared<GarageValues>();
        garage->carPrices = {0, 500, 1200, 3000};
        // Upgrade steps are limited by the length of their price list. The two lengths differ on
        // purpose of the table below: 4 damage steps would fit the six health prices but must come
        // down to 3.
        garage->healthPrice = {100, 200, 300, 400, 500, 600};
        garage->damagePrice = {150, 250, 350};
        rt().resources().Register<GarageValues>(GarageValues::kAssetName, std::move(garage));
    }
};

TEST_F(SavedProgressTest, ValuesOutsideTheirMeaningAreClampedWithALogLine) {
    // NaN compares false with any number, so a plain below-zero test would let it through.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Prefs&)> store;
        std::function<bool(Prefs&)> reads;  // what the game reads after the check
        const char* logged;                 // empty: nothing changed, nothing logged
    };
    // Levels and steps past the end go to the nearest limit (9 becomes 5, 40 becomes 6), but a bad
    // car number goes to car 0, not to car 3. The BestKM rows read with a default of -1, so a key
    // merely deleted would fail where a stored 0 passes.
    const Case cases[] = {
        {"negative coins", [](Prefs& p) { p.SetInt("TotalCoins", -5000); },
         [](Prefs& p) { return p.GetInt("TotalCoins") == 0; }, "\"TotalCoins\" holds -5000"},
        {"coins kept", [](Prefs& p) { p.SetInt("TotalCoins", 52612); },
         [](Prefs& p) { return p.GetInt("TotalCoins") == 52612; }, ""},
        {"a level below the first", [](Prefs& p) { p.SetInt("CurrentLevel", -3); },
         [](Prefs& p) { return p.GetInt("CurrentLevel") == 0; }, "\"CurrentLevel\" holds -3"},
        {"a level past FREE RIDE", [](Prefs& p) { p.SetInt("CurrentLevel", 9); },
         [](Prefs& p) { return p.GetInt("CurrentLevel") == 5; }, "outside 0 to 5"},
        {"FREE RIDE kept", [](Prefs& p) { p.SetInt("CurrentLevel", 5); },
         [](Prefs& p) { return p.GetInt("CurrentLevel") == 5; }, ""},
        {"health steps past the table", [](Prefs& p) { p.SetInt("HealthUpgrade2", 40); },
         [](Prefs& p) { return p.GetInt("HealthUpgrade2") == 6; }, "\"HealthUpgrade2\" holds 40"},
        {"damage steps past the shorter list", [](Prefs& p) { p.SetInt("DamageUpgrade0", 4); },
         [](Prefs& p) { return p.GetInt("DamageUpgrade0") == 3; }, "\"DamageUpgrade0\""},
        {"negative steps", [](Prefs& p) { p.SetInt("DamageUpgrade3", -1); },
         [](Prefs& p) { return p.GetInt("DamageUpgrade3") == 0; }, "\"DamageUpgrade3\""},
        {"a car past the list", [](Prefs& p) { p.SetInt("CarID", 7); },
         [](Prefs& p) { return p.GetInt("CarID") == 0; }, "\"CarID\" holds 7, outside 0 to 3"},
        {"a car not owned",
         [](Prefs& p) {
             // Car 2 is inside 0 to 3, so it is the 1 under Car2 that rejects it; the row with 3
             // there keeps the car.
             p.SetInt("CarID", 2);
             p.SetInt("Car2", 1);
         },
         [](Prefs& p) { return p.GetInt("CarID") == 0; }, "outside a car owned"},
        {"an owned car kept",
         [](Prefs& p) {
             p.SetInt("CarID", 2);
             p.SetInt("Car2", 3);
         },
         [](Prefs& p) { return p.GetInt("CarID") == 2; }, ""},
        {"a record that is no distance", [](Prefs& p) { p.SetFloat("BestKM", kNaN); },
         [](Prefs& p) { return p.GetFloat("BestKM", -1) == 0; }, "\"BestKM\" holds NaN"},
        {"a negative record", [](Prefs& p) { p.SetFloat("BestKM", -2); },
         [](Prefs& p) { return p.GetFloat("BestKM", -1) == 0; }, "\"BestKM\""},
        {"a volume past full", [](Prefs& p) { p.SetFloat("MusicVolume", 7); },
         [](Prefs& p) { return p.GetFloat("MusicVolume") == 1; }, "\"MusicVolume\""},
        {"nothing stored", [](Prefs&) {},
         [](Prefs& p) { return !p.HasKey("TotalCoins") && !p.HasKey("CarID"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        log.Clear();
        c.store(prefs);
        const int fixed = ClampSavedProgress(engine(), kCars);
        EXPECT_TRUE(c.reads(prefs));
        // The expected log text doubles as the flag for whether this row is corrected at all.
        const bool changed = std::string(c.logged).size() > 0;
        EXPECT_EQ(fixed, changed ? 1 : 0);
        EXPECT_EQ(log.Count("Saved \"", LogLevel::Warning), changed ? 1 : 0);
        if (changed) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.texts().back();
        }
        // Brought inside, the value stays there: the next start has nothing to say.
        log.Clear();
        EXPECT_EQ(ClampSavedProgress(engine(), kCars), 0);
    }
}

}  // namespace
}  // namespace lf

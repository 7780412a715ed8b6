// The garage's shop values: the shipped file fits the tuning data and the player cars, and a
// broken file stops the game with one message naming the file, the entry and the field.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/bandit_params.h"
#include "game/core/garage_values.h"
#include "game/support/game_test.h"

namespace lf {
namespace {

// Loads the garage's prices, base values and coin packs and checks that they agree with two things
// outside their own file: the upgrade tables of the tuning asset and the number of player cars,
// fixed here at four. Load writes a text to a private folder and registers it in a short-lived
// runtime that already holds tuning data; the shipped files go through the fixture's own engine
// instead. In both, the tuning asset has to be registered first, and the last test leaves it out
// to see the load refused.
constexpr int kCars = 4;

constexpr const char* kValidFile = R"({
  "startingScore": 300,
  "carPrices": [0, 1500, 4000, 9000],
  "baseHealth": [0, 60, 120, 180],
  "baseDamage": [0, 12, 24, 40],
  "healthPrice": [150, 300, 500, 800, 1200, 1800],
  "damagePrice": [200, 400, 650, 1000, 1500, 2200],
  "coinPacks": [{"name": "Pocket of coins", "coins": 2500, "price": "$0.99"},
                {"name": "Bag of coins", "coins": 8000, "price": "$2.99"}]
})";

// Loads a Garage.json from a folder of its own against a tuning asset whose upgrade tables
// hold seven entries.
class GarageValuesTest : public test::GameTest {
  protected:
    GarageValuesTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("lanefire_garage_values_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~GarageValuesTest() override { std::filesystem::remove_all(dir_); }

    // Returns the error, empty on success, and insists that the two signs of failure agree: false
    // comes with a message, and then Instance gives null.
    std::string Load(const std::string& text, const GarageValues** loaded = nullptr) {
        std::ofstream(dir_ / "Garage.json") << text;
        MemoryLog log;
        MemoryPrefs prefs;
        RuntimeServices s;
        s.log = &log;
        s.prefs = &prefs;
        s.resourceDir = dir_.string();
        Runtime rt(s);
        // Registered before the garage values, which are measured against it: the seven entries of
        // its upgrade tables allow six steps to buy.
        rt.resources().Register<BanditParams>("BanditParams", test::MakeParams());
        std::string error;
        const bool ok = RegisterGarageValues(rt, kCars, &error);
        EXPECT_EQ(ok, error.empty()) << error;
        EXPECT_EQ(GarageValues::Instance(rt) != nullptr, ok);
        if (ok && loaded) {
            // The runtime ends with this call, so the fixture keeps a copy for the caller to read.
            kept_ = std::make_shared<GarageValues>(*GarageValues::Instance(rt));
            *loaded = kept_.get();
        }
        return error;
    }

    // Only the first match changes, and the cases rely on it: "1500," also stands in damagePrice,
    // but carPrices comes earlier in the file.
    static std::string Edit(std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

  private:
    std::filesystem::path dir_;
    std::shared_ptr<GarageValues> kept_;
};

TEST_F(GarageValuesTest, ShippedValuesFitTheTuningDataAndTheEarlyLevels) {
    std::string error;
    ASSERT_TRUE(RegisterBanditParams(engine(), &error)) << error;
    ASSERT_TRUE(RegisterGarageValues(engine(), kCars, &error)) << error;
    const GarageValues& g = *GarageValues::Instance(engine());
    const BanditParams& p = BanditParams::Instante(engine());
    EXPECT_EQ(g.carPrices[0], 0);  // car 0 is given, not sold
    for (const std::vector<int>* list : {&g.carPrices, &g.healthPrice, &g.damagePrice})
        for (std::size_t i = 1; i < list->size(); ++i) EXPECT_LT((*list)[i - 1], (*list)[i]);
    // Each price buys the move from one table entry to the next, so there is one price fewer than
    // entries. The loader also takes a shorter list; the shipped one must reach the last entry.
    EXPECT_EQ(g.healthPrice.size() + 1, p.healthUpgrade.size());
    EXPECT_EQ(g.damagePrice.size() + 1, p.damadeUpgrade.size());
    EXPECT_GT(g.startingScore, 0);
    EXPECT_LE(g.healthPrice[0], g.startingScore);  // a first upgrade before the first run

    // The second car is within reach after a few levels: the start and the rewards of the first
    // five levels (the boss and the bandits of the kill target) pay for it, four do not.
    auto earned = [&](int levels) {
        int coins = g.startingScore;
        for (int i = 0; i < levels; ++i)
            coins += p.Level(i).coinsForBoss + p.Level(i).killForWin * p.Level(i).coinsForBandit;
        return coins;
    };
    EXPECT_GE(earned(5), g.carPrices[1]);
    EXPECT_LT(earned(2), g.carPrices[1]);
    EXPECT_FALSE(g.coinPacks.empty());
}

TEST_F(GarageValuesTest, ValidFileFillsEveryField) {
    const GarageValues* g = nullptr;
    ASSERT_EQ(Load(kValidFile, &g), "");
    EXPECT_EQ(g->startingScore, 300);
    EXPECT_EQ(g->carPrices, (std::vector<int>{0, 1500, 4000, 9000}));
    EXPECT_EQ(g->damagePrice[5], 2200);
    EXPECT_EQ(g->baseHealth, (std::vector<int>{0, 60, 120, 180}));
    EXPECT_EQ(g->baseDamage[3], 40);
    ASSERT_EQ(g->coinPacks.size(), 2u);
    EXPECT_EQ(g->coinPacks[1].name, "Bag of coins");
    EXPECT_EQ(g->coinPacks[1].coins, 8000);
    EXPECT_EQ(g->coinPacks[1].price, "$2.99");
    // Fewer steps than the tables allow are fine: the last entries are never reached.
    EXPECT_EQ(Load(Edit(kValidFile, "150, 300, 500, 800, 1200, 1800", "150, 300")), "");
}

TEST_F(GarageValuesTest, BrokenFilesNameTheFileTheEntryAndTheField) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> mentions;
    };
    const std::string v = kValidFile;
    // The weaker-car cases follow from the tuning tables, where health runs from 100 to 160 and
    // damage from 20 to 32. A base of 50 gives car 1 only 150 health when new, below the 160 of a
    // fully upgraded car 0, while the valid 60 just equals it. Likewise car 3 with 30 + 20 = 50
    // damage falls short of car 2 with 24 + 32 = 56.
    const Case cases[] = {
        {"negative step price",
         Edit(v, "150, 300, 500", "150, 300, -5"),
         {"healthPrice[2]", "\"healthPrice\"", "between 0", "found -5"}},
        {"negative car price",
         Edit(v, "[0, 1500", "[-1, 1500"),
         {"carPrices[0]", "\"carPrices\"", "between 0"}},
        {"negative starting amount",
         Edit(v, "\"startingScore\": 300", "\"startingScore\": -300"),
         {"\"startingScore\"", "between 0", "-300"}},
        {"more steps than the upgrade table",
         Edit(v, "150, 300, 500, 800, 1200, 1800", "150, 300, 500, 800, 1200, 1800, 2500"),
         {"\"healthPrice\"", "7 steps", "healthUpgrade", "7 entries", "at most 6"}},
        {"more damage steps than its table",
         Edit(v, "200, 400, 650, 1000, 1500, 2200", "1, 2, 3, 4, 5, 6, 7, 8"),
         {"\"damagePrice\"", "damadeUpgrade"}},
        {"fewer cars than the level scene",
         Edit(v, "[0, 1500, 4000, 9000]", "[0, 1500, 4000]"),
         {"\"carPrices\"", "3 cars", "4 player cars"}},
        {"more cars than the level scene",
         Edit(v, "4000, 9000]", "4000, 9000, 20000]"),
         {"\"carPrices\"", "5 cars"}},
        {"fraction", Edit(v, "1500,", "1500.5,"), {"carPrices[1]", "whole number", "1500.5"}},
        {"price as text", Edit(v, "1500,", "\"1500\","), {"carPrices[1]", "string"}},
        {"missing field", Edit(v, "\"startingScore\": 300,", ""), {"\"startingScore\"", "missing"}},
        {"misspelt field",
         Edit(v, "\"damagePrice\"", "\"damadePrice\""),
         {"\"damadePrice\"", "not a field"}},
        {"pack of no coins",
         Edit(v, "\"coins\": 8000", "\"coins\": 0"),
         {"coinPacks[1]", "\"coins\"", "between 1"}},
        {"pack without a name",
         Edit(v, "\"Pocket of coins\"", "\"\""),
         {"coinPacks[0]", "\"name\"", "empty"}},
        {"no packs",
         Edit(v, v.substr(v.find("[{\"name\""), v.rfind(']') - v.find("[{\"name\"") + 1), "[]"),
         {"\"coinPacks\"", "at least one"}},
        {"not an object", "[1, 2]", {"one object"}},
        {"a new car weaker than the last one upgraded",
         Edit(v, "[0, 60, 120", "[0, 50, 120"),
         {"baseHealth[1]", "gives car 1 150 health", "car 0 has with every step bought (160)"}},
        {"a later car weaker",
         Edit(v, "[0, 12, 24, 40]", "[0, 12, 24, 30]"),
         {"baseDamage[3]", "car 3 50 damage", "(56)"}},
        {"a base for each car",
         Edit(v, "[0, 60, 120, 180]", "[0, 60, 120]"),
         {"\"baseHealth\"", "3 cars", "4 player cars"}},
        {"negative base", Edit(v, "[0, 12,", "[-3, 12,"), {"baseDamage[0]", "between 0"}},
        {"base as a fraction",
         Edit(v, "60, 120, 180", "60.5, 120, 180"),
         {"baseHealth[1]", "whole numbers"}},
        {"no base values",
         Edit(v, "\"baseDamage\": [0, 12, 24, 40],", ""),
         {"\"baseDamage\"", "missing"}},
        {"price beyond the range",
         Edit(v, "9000]", "2000000000]"),
         {"carPrices[3]", "10000000", "found 2000000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = Load(c.text);
        // Searching backwards from position 0 can match only at the very start, so the file name
        // has to open the message.
        EXPECT_EQ(error.rfind("Garage.json: ", 0), 0u) << error;
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << "\"" << m << "\" in: " << error;
    }
}

TEST_F(GarageValuesTest, TheTuningDataMustBeThereFirst) {
    std::string error;
    // The fixture's engine holds no tuning asset yet. The loader must notice this and return an
    // error, since reading it through BanditParams::Instante would end the program.
    EXPECT_FALSE(RegisterGarageValues(engine(), kCars, &error));
    EXPECT_NE(error.find("Garage.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace lf

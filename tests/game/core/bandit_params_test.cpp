// The tuning asset: reading the stored level, the shipped level table, and the loader's one
// clear message for every kind of broken data file.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include "game/core/bandit_params.h"
#include "game/support/game_test.h"

namespace lf {
namespace {

using test::GameTest;

// ---------------------------------------------------------------------------- stored level

class CurrentLevelTest : public GameTest {};

// The row is the stored value held between 0 and levelCount - 1, while FREE RIDE depends on the
// value having reached levelCount. With five rows, 4 and 5 both play row 4, but only 5 is FREE
// RIDE, so the row alone cannot tell the two apart.
TEST_F(CurrentLevelTest, StoredValuesMapToRowsAndFreeRide) {
    const BanditParams& p = UseParams(test::MakeParams(5));
    struct Case {
        // When false the key is left out altogether, which is a different start from a stored 0
        // even though both must read as the first level.
        bool stored;
        int value;
        int row;
        bool freeRide;
    };
    const Case cases[] = {
        {false, 0, 0, false},  // nothing stored yet: the first level
        {true, 0, 0, false},  {true, 3, 3, false},
        {true, 4, 4, false},  {true, 5, 4, true},  // every level won: FREE RIDE plays the last row
        {true, 9, 4, true},                        // a shorter table shipped later: still FREE RIDE
        {true, -2, 0, false},                      // a damaged save reads as the first level
    };
    for (const Case& c : cases) {
        // Clears what the case before wrote; otherwise the case with nothing stored would read an
        // old level.
        prefs.DeleteAll();
        if (c.stored) prefs.SetInt("CurrentLevel", c.value);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(p.CurrentLevel(prefs), c.row);
        EXPECT_EQ(p.IsFreeRide(prefs), c.freeRide);
        // StoredLevel may equal levelCount, since that value is how FREE RIDE is told, but it may
        // not go past it: a stored 9 in a table of five rows must come back as at most 5.
        EXPECT_LE(p.StoredLevel(prefs), p.levelCount());
    }
}

// The smallest table: 1 already equals levelCount, so FREE RIDE is on, and the last row it plays
// is also the first.
TEST_F(CurrentLevelTest, SingleRowTablePlaysRowZeroInFreeRideToo) {
    const BanditParams& p = UseParams(test::MakeParams(1));
    prefs.SetInt("CurrentLevel", 1);
    EXPECT_EQ(p.CurrentLevel(prefs), 0);
    EXPECT_TRUE(p.IsFreeRide(prefs));
}

// Every component reads the asset without a check: a program that never registered it stops
// at the first read with status 2 and the file it needs, as broken data stops the start.
// Something else registered under the name is not the asset.
using InstanteDeathTest = CurrentLevelTest;
// The three steps build on each other in one engine: nothing under the name, then a value of
// another type under it, then the real asset, which must be found although the name was taken. The
// exits happen in a child process, so the test itself goes on after each of them.
TEST_F(InstanteDeathTest, FindsTheRegisteredAssetOnlyAndStopsWithoutIt) {
    // In this style the child runs the test binary afresh up to the death statement instead of
    // going on from a bare fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BanditParams::Instante(engine()), ::testing::ExitedWithCode(2),
                "BanditParams.json: the tuning asset \"BanditParams\" was not loaded");
    // The lookup has to check the type as well as the name: an int under "BanditParams" must end
    // the program just as an empty slot does.
    rt().resources().Register<int>("BanditParams", std::make_shared<int>(3));
    EXPECT_EXIT(BanditParams::Instante(engine()), ::testing::ExitedWithCode(2), "BanditParams");
    const BanditParams& registered = UseParams(test::MakeParams(2));
    // Comparing addresses, not contents, shows that Instante hands out the registered object
    // itself and not a copy.
    EXPECT_EQ(&BanditParams::Instante(engine()), &registered);
}

TEST_F(CurrentLevelTest, RandomColorDrawsAnIndexBelowTheListLength) {
    const BanditParams& p = UseParams();
    // The draws are scripted, so each colour follows from its index: 2 gives blue and then 0 gives
    // red.
    random.PushInts({2, 0});
    EXPECT_EQ(p.RandomColor(random), Color::blue());
    EXPECT_EQ(p.RandomColor(random), Color::red());
    EXPECT_TRUE(randomFailures.empty());
}

TEST(WaveKillTargetTest, DoubleBossHalvesTheTargetRoundingDown) {
    struct Case {
        int kills;
        bool doubleBoss;
        int perBoss;
    };
    // Whole-number division drops the half, so 7 kills become 3 for each boss and 9 become 4,
    // while a single boss keeps all 9. 2 is the least that still leaves a double boss one kill
    // each; 1 would halve to 0, which is why the loader refuses it for such a row.
    for (Case c : {Case{7, true, 3}, Case{9, true, 4}, Case{2, true, 1}, Case{9, false, 9}}) {
        BanditParams::LevelData row;
        row.killForWin = c.kills;
        row.doubleBoss = c.doubleBoss;
        EXPECT_EQ(WaveKillTarget(row), c.perBoss) << c.kills;
    }
}

// ---------------------------------------------------------------------------- shipped table

class ShippedTableTest : public GameTest {
  protected:
    // Loads the data file through the same call the game uses. It has to come before Instante,
    // which ends the program when the asset is not there; a failed load has its message recorded
    // first.
    const BanditParams& Shipped() {
        std::string error;
        EXPECT_TRUE(RegisterBanditParams(engine(), &error)) << error;
        return BanditParams::Instante(engine());
    }
};

// Every map by the sixth level, and every curve of difficulty and of reward rising from one
// level to the next (a double-boss level's bosses may be weaker each than a single boss).
TEST_F(ShippedTableTest, EveryMapEarlyAndRisingCurves) {
    const BanditParams& p = Shipped();
    // An ASSERT and not an EXPECT, because the loop below reads rows 0 to 5 and must not run on a
    // shorter table.
    ASSERT_GE(p.levelCount(), 15);
    std::set<BanditParams::Maps> early;
    // The set drops repeats, so its size is the number of different maps seen and not the number
    // of levels.
    for (int i = 0; i < 6; ++i) early.insert(p.Level(i).map);
    EXPECT_EQ(early.size(), 3u) << "each map within the first six levels";
    // Neighbours may be equal, so a value can stay flat for some levels. That alone would let a
    // table pass that never rises at all, which is why the first and last rows are compared
    // strictly further down.
    for (int i = 1; i < p.levelCount(); ++i) {
        const auto& a = p.Level(i - 1);
        const auto& b = p.Level(i);
        SCOPED_TRACE(i);
        EXPECT_LE(a.hpBanditChange, b.hpBanditChange);
        EXPECT_LE(a.banditDamageChange, b.banditDamageChange);
        EXPECT_LE(a.banditsValue, b.banditsValue);
        EXPECT_LE(a.playerSpeedChange, b.playerSpeedChange);
        EXPECT_LE(a.speedAim, b.speedAim);
        EXPECT_LE(a.coinsForBandit, b.coinsForBandit);
        EXPECT_LE(a.coinsForTrafic, b.coinsForTrafic);
        EXPECT_LE(a.coinsForBoss, b.coinsForBoss);
        // A pair is skipped when either row has a double boss, so such a level breaks the chain on
        // both sides: the single bosses before and after it are not compared with each other.
        if (!a.doubleBoss && !b.doubleBoss) {
            EXPECT_LE(a.hpBossChange, b.hpBossChange);
        }
    }
    const auto& first = p.Level(0);
    const auto& last = p.Level(p.levelCount() - 1);
    EXPECT_EQ(first.map, BanditParams::Maps::City);
    EXPECT_FALSE(first.bortDeath) << "a new player's first walls only push back";
    EXPECT_GT(last.hpBanditChange, first.hpBanditChange);
    EXPECT_GT(last.banditsValue, first.banditsValue);
    EXPECT_GT(last.playerSpeedChange, first.playerSpeedChange);
    // What a won level pays (its bosses and the bandits of its kill target) grows with it.
    auto win = [](const BanditParams::LevelData& row) {
        // For example, a double-boss row with coinsForBoss 150, killForWin 6 and coinsForBandit 12
        // pays 2 * 150 + 6 * 12 = 372. The kill target counts once for the whole level, not once
        // for each boss.
        const int bosses = row.bossSpawn ? (row.doubleBoss ? 2 : 1) : 0;
        return bosses * row.coinsForBoss + row.killForWin * row.coinsForBandit;
    };
    EXPECT_GE(win(last), 5 * win(first));
}

TEST_F(ShippedTableTest, BossVarietyAndUpgradeTables) {
    const BanditParams& p = Shipped();
    // firstRandom starts at levelCount, one past the last row, to mean that none was found. The
    // check for the later half would accept that value, so the EXPECT_LT after it is what demands
    // at least one random boss.
    int doubles = 0, bossless = 0, firstRandom = p.levelCount();
    for (int i = 0; i < p.levelCount(); ++i) {
        const auto& row = p.Level(i);
        doubles += row.doubleBoss;
        bossless += !row.bossSpawn;
        if (row.car == BanditParams::Cars::Random && i < firstRandom) firstRandom = i;
    }
    EXPECT_GE(doubles, 2);
    EXPECT_GE(bossless, 1);
    EXPECT_GE(firstRandom, p.levelCount() / 2);  // random bosses only in the later half
    EXPECT_LT(firstRandom, p.levelCount());
    for (const std::vector<int>* table : {&p.healthUpgrade, &p.damadeUpgrade}) {
        // One entry more than there are steps: entry 0 is the value before anything is bought, and
        // each step moves one entry on.
        ASSERT_EQ(table->size(), BanditParams::kGarageUpgradeSteps + 1u);
        // Stricter than the loader, which only refuses a table that falls: in the shipped tables
        // each step bought must also raise the value, so no upgrade is paid for in vain.
        for (std::size_t i = 1; i < table->size(); ++i) EXPECT_LT((*table)[i - 1], (*table)[i]);
    }
    EXPECT_FALSE(p.traffMats.empty());
    EXPECT_FALSE(p.bossCarColors.empty());
}

// ---------------------------------------------------------------------------- broken files

constexpr const char* kValidFile = R"({
  "rotateSpeed": 1, "attackTime": 2, "waitTime": 2, "timeBetweenBullets": 0.2,
  "bossRotateSpeed": 1, "bossBetweenBul": 0.25,
  "healthUpgrade": [100, 120, 140, 160, 180, 200, 220],
  "damadeUpgrade": [20, 24, 28, 32, 36, 40, 44],
  "bossCarColors": [[1, 0, 0, 1], [0, 0.5, 1]],
  "levels": [
    {"killForWin": 3, "hpBossChange": 1, "hpBanditChange": 1, "banditsValue": 1,
     "playerSpeedChange": 1, "banditDamageChange": 1, "coinsForBandit": 10, "coinsForBoss": 100,
     "coinsForTrafic": 2, "busSpawn": false, "bossSpawn": true, "doubleBoss": false,
     "bortDeath": true, "bombTimer": 3, "speedAim": 1, "speedMove": 1, "moveDropBomb": false,
     "moveAim": false, "map": "City", "car": "Gelic"},
    {"killForWin": 6, "hpBossChange": 1.5, "hpBanditChange": 1.2, "banditsValue": 2,
     "playerSpeedChange": 1.1, "banditDamageChange": 1.2, "coinsForBandit": 12, "coinsForBoss": 150,
     "coinsForTrafic": 3, "busSpawn": true, "bossSpawn": true, "doubleBoss": true,
     "bortDeath": false, "bombTimer": 2.5, "speedAim": 1.4, "speedMove": 1.2, "moveDropBomb": true,
     "moveAim": true, "map": "Jungle", "car": "Random"}
  ],
  "traffMats": [[0.9, 0.1, 0.1, 1], [0.1, 0.2, 0.9, 1], [1, 1, 1]]
})";

// Writes a data file into a folder of its own and loads it the way the app does.
class DataFileTest : public ::testing::Test {
  protected:
    // The process id keeps test programs that run at the same time out of each other's folder.
    DataFileTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("lanefire_game_params_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~DataFileTest() override { std::filesystem::remove_all(dir_); }

    // Registers the file's asset in a fresh engine; returns the error ("" on success).
    std::string Load(const std::string& text, const BanditParams** loaded = nullptr) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file. Opening it also empties the file, so one test can call
        // Load again and again.
        std::ofstream(dir_ / "BanditParams.json") << text;
        MemoryLog log;
        MemoryPrefs prefs;
        RuntimeServices s;
        s.log = &log;
        s.prefs = &prefs;
        s.resourceDir = dir_.string();
        // Declared after the log and the prefs it points to, so it is destroyed before them.
        Runtime rt(s);
        std::string error;
        const bool ok = RegisterBanditParams(rt, &error);
        EXPECT_EQ(ok, error.empty()) << error;
        // A failed load must leave nothing behind: no half-filled asset may be found under the
        // name.
        EXPECT_EQ(rt.resources().Load<BanditParams>(BanditParams::kAssetName) != nullptr, ok);
        if (ok && loaded) {
            // The runtime and its resources end with this call, so the caller gets a pointer to a
            // copy the fixture owns. It stays valid until another successful Load asks for a copy,
            // or the fixture ends.
            kept_ = std::make_shared<BanditParams>(BanditParams::Instante(rt));
            *loaded = kept_.get();
        }
        return error;
    }

    // Changes the first match only, so an entry that occurs in both rows is edited in the first. A
    // text that is not found fails the test; otherwise a case could load the untouched file
    // without anyone noticing.
    static std::string Edit(std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Replacing at npos would throw, so after the failed check the text goes back unchanged.
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

  private:
    std::filesystem::path dir_;
    std::shared_ptr<BanditParams> kept_;
};

TEST_F(DataFileTest, ValidFileFillsEveryField) {
    const BanditParams* p = nullptr;
    ASSERT_EQ(Load(kValidFile, &p), "");
    EXPECT_FLOAT_EQ(p->bossBetweenBul, 0.25f);
    EXPECT_EQ(p->damadeUpgrade[6], 44);
    ASSERT_EQ(p->bossCarColors.size(), 2u);
    EXPECT_EQ(p->bossCarColors[1], Color(0, 0.5f, 1, 1));  // alpha defaults to opaque
    ASSERT_EQ(p->levelCount(), 2);
    // The second row is read because its flags are the opposite of the first row's: a loader that
    // repeated row 0 or left the defaults in place would be caught.
    const auto& row = p->Level(1);
    EXPECT_EQ(row.killForWin, 6);
    EXPECT_FLOAT_EQ(row.speedAim, 1.4f);
    EXPECT_TRUE(row.busSpawn);
    EXPECT_TRUE(row.doubleBoss);
    EXPECT_FALSE(row.bortDeath);
    EXPECT_TRUE(row.moveDropBomb);
    EXPECT_EQ(row.map, BanditParams::Maps::Jungle);
    EXPECT_EQ(row.car, BanditParams::Cars::Random);
    ASSERT_EQ(p->traffMats.size(), 3u);
    EXPECT_EQ(p->traffMats[0]->color(), Color(0.9f, 0.1f, 0.1f, 1));
    EXPECT_NE(p->traffMats[0], p->traffMats[1]);
}

// A whole number may be written with a fraction of zero or an exponent, as JSON writers do.
TEST_F(DataFileTest, WholeNumbersMayBeWrittenAnyWay) {
    // The edits reach a field in each row and two entries of an upgrade table. 1.5e2 is 150 and
    // 1e2 is 100, so the values are whole although the spelling is that of a fraction.
    std::string text = Edit(kValidFile, R"("killForWin": 3)", R"("killForWin": 3.0)");
    text = Edit(text, R"("coinsForBoss": 150)", R"("coinsForBoss": 1.5e2)");
    text = Edit(text, "[100, 120, 140", "[1e2, 120.0, 140");
    const BanditParams* p = nullptr;
    ASSERT_EQ(Load(text, &p), "");
    EXPECT_EQ(p->Level(0).killForWin, 3);
    EXPECT_EQ(p->Level(1).coinsForBoss, 150);
    EXPECT_EQ(p->healthUpgrade[0], 100);
    EXPECT_EQ(p->healthUpgrade[1], 120);
}

TEST_F(DataFileTest, BrokenFilesNameTheFileTheEntryAndTheField) {
    struct Case {
        const char* what;
        std::string text;
        // Every one of these must occur somewhere in the error; their order does not matter.
        std::vector<std::string> mentions;
    };
    const std::string v = kValidFile;
    // Apart from the one that is a bare list, each case is the valid file with a single edit, so
    // only that edit can cause the error. Rows count from 0, so levels[1] is the second. Putting a
    // 7 before the first row makes that number levels[0]. The falling table has 130 as entry 3
    // after 140 as entry 2, and the killForWin of 1 is refused only because its row has a double
    // boss.
    const Case cases[] = {
        {"missing top field", Edit(v, R"("waitTime": 2, )", ""), {"\"waitTime\"", "missing"}},
        {"wrong top type",
         Edit(v, R"("rotateSpeed": 1)", R"("rotateSpeed": "fast")"),
         {"\"rotateSpeed\"", "number", "string"}},
        {"missing row field",
         Edit(v, R"("bombTimer": 2.5, )", ""),
         {"levels[1]", "\"bombTimer\"", "missing"}},
        {"wrong row type",
         Edit(v, R"("busSpawn": false)", R"("busSpawn": 0)"),
         {"levels[0]", "\"busSpawn\"", "true or false"}},
        {"fraction in an integer",
         Edit(v, R"("killForWin": 6)", R"("killForWin": 6.5)"),
         {"levels[1]", "\"killForWin\"", "must be a whole number, not 6.5"}},
        {"text in an integer",
         Edit(v, R"("killForWin": 6)", R"("killForWin": "6")"),
         {"levels[1]", "\"killForWin\"", "must be a whole number, not string"}},
        // Tables that read well but cannot be played.
        {"no bandit for the wave",
         Edit(v, R"("banditsValue": 1)", R"("banditsValue": 0)"),
         {"levels[0]", "\"banditsValue\"", "between 1 and 20 (found 0)"}},
        {"health table that falls",
         Edit(v, "[100, 120, 140, 160, 180, 200, 220]", "[100, 120, 140, 130, 180, 200, 220]"),
         {"\"healthUpgrade\"", "must not fall", "entry 3, 130, is below entry 2, 140"}},
        {"damage table that falls",
         Edit(v, "[20, 24, 28, 32, 36, 40, 44]", "[20, 24, 28, 32, 36, 40, 4]"),
         {"\"damadeUpgrade\"", "must not fall", "entry 6"}},
        {"the smallest number",
         Edit(v, R"("speedAim": 1,)", R"("speedAim": 5e-324,)"),
         {"levels[0]", "\"speedAim\"", "(found 5e-324)"}},
        {"unknown map",
         Edit(v, R"("map": "City")", R"("map": "Moon")"),
         {"levels[0]", "\"map\"", "Moon", "Desert"}},
        {"unknown boss",
         Edit(v, R"("car": "Random")", R"("car": "Tank")"),
         {"levels[1]", "\"car\"", "Tank"}},
        {"misspelt field",
         Edit(v, R"("damadeUpgrade")", R"("damageUpgrade")"),
         {"\"damageUpgrade\"", "not a field"}},
        {"empty level table",
         Edit(v, v.substr(v.find("\"levels\""), v.find("\"traffMats\"") - v.find("\"levels\"")),
              "\"levels\": [],\n  "),
         {"\"levels\"", "at least one"}},
        {"short health table",
         Edit(v, "[100, 120, 140, 160, 180, 200, 220]", "[100, 120]"),
         {"\"healthUpgrade\"", "at least 7"}},
        {"short damage table",
         Edit(v, "[20, 24, 28, 32, 36, 40, 44]", "[20, 24, 28, 32, 36, 40]"),
         {"\"damadeUpgrade\"", "at least 7"}},
        {"wave target 0",
         Edit(v, R"("killForWin": 3)", R"("killForWin": 0)"),
         {"levels[0]", "\"killForWin\"", "between 1 and"}},
        {"double boss with 1 kill",
         Edit(v, R"("killForWin": 6)", R"("killForWin": 1)"),
         {"levels[1]", "\"killForWin\"", "between 2 and"}},
        {"speedAim 0",
         Edit(v, R"("speedAim": 1,)", R"("speedAim": 0,)"),
         {"levels[0]", "\"speedAim\"", "between 0.1 and 10"}},
        {"speedAim negative",
         Edit(v, R"("speedAim": 1.4)", R"("speedAim": -1)"),
         {"levels[1]", "\"speedAim\""}},
        {"colour out of range", Edit(v, "[0, 0.5, 1]", "[0, 2, 1]"), {"\"bossCarColors\""}},
        {"no paints",
         Edit(v, "[[0.9, 0.1, 0.1, 1], [0.1, 0.2, 0.9, 1], [1, 1, 1]]", "[]"),
         {"\"traffMats\"", "at least one"}},
        {"row not an object",
         Edit(v, R"({"killForWin": 3,)", R"(7, {"killForWin": 3,)"),
         {"levels[0]", "object"}},
        {"not an object", "[1, 2, 3]", {"one object"}},
        {"not JSON", Edit(v, "\"levels\": [", "\"levels\" ["), {"JSON"}},
        // Numbers that once crashed the loader or passed it and broke the game.
        {"beyond double range",
         Edit(v, R"("playerSpeedChange": 1.1)", R"("playerSpeedChange": 1e999)"),
         {"levels[1].playerSpeedChange", "1e999", "beyond the range"}},
        {"beyond double range in an integer",
         Edit(v, R"("killForWin": 3)", R"("killForWin": -1e999)"),
         {"levels[0].killForWin", "-1e999"}},
        {"integer beyond 64 bits",
         Edit(v, R"("coinsForBoss": 100)", R"("coinsForBoss": 99999999999999999999999)"),
         {"levels[0]", "\"coinsForBoss\"", "between 0 and 1000000"}},
        {"float beyond the playable range",
         Edit(v, R"("playerSpeedChange": 1,)", R"("playerSpeedChange": 3.4e38,)"),
         {"levels[0]", "\"playerSpeedChange\"", "between 0.25 and 3", "found 3.4e+38"}},
        {"unchecked once",
         Edit(v, R"("rotateSpeed": 1)", R"("rotateSpeed": -1e30)"),
         {"\"rotateSpeed\"", "between"}},
        {"key given twice",
         Edit(v, R"("killForWin": 6,)", R"("killForWin": 6, "killForWin": 60,)"),
         {"levels[1]", "\"killForWin\" appears twice"}},
        {"nested 25,000 deep",
         Edit(v, R"("bossRotateSpeed": 1)",
              "\"bossRotateSpeed\": " + std::string(25000, '[') + std::string(25000, ']')),
         {"bossRotateSpeed[0]", "deeper than"}},
        {"empty member name",
         Edit(v, R"({"killForWin": 6,)", R"({"": 1, "killForWin": 6,)"),
         {"levels[1]", "field \"\" is not a field"}},
        {"NUL in a name",
         Edit(v, R"("map": "City")", R"("map": "Ci\u0000ty")"),
         {"levels[0]", "\"map\"", "\"Ci\\x00ty\""}},
        {"10 MB name",
         Edit(v, R"("map": "City")", "\"map\": \"" + std::string(10 << 20, 'M') + "\""),
         {"levels[0]", "\"map\"", "(10485760 bytes)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = Load(c.text);
        EXPECT_NE(error.find("BanditParams.json"), std::string::npos) << error;
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << error;
        // One short line, whatever the file holds.
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
        // A raw NUL would cut the message short wherever it is handled as a C string, so the
        // loader has to write it out as \x00.
        EXPECT_EQ(error.find('\0'), std::string::npos);
    }
}

// Sets the first number written after "field": in the text.
std::string SetNumber(const std::string& text, const std::string& field, const std::string& to) {
    // The quotes, the colon and the single space must match the way kValidFile is written. The
    // opening quote also keeps a field from matching the tail of a longer name.
    const std::string key = "\"" + field + "\": ";
    const auto at = text.find(key);
    EXPECT_NE(at, std::string::npos) << field;
    if (at == std::string::npos) return text;
    auto from = at + key.size();
    if (text[from] == '[') {
        // An upgrade table, which may not fall: every entry the same.
        std::string table = "[" + to;
        // With the entry already there this makes kGarageUpgradeSteps + 1 in all, the least the
        // loader takes, so the length cannot be what gets the file refused.
        for (int k = 0; k < BanditParams::kGarageUpgradeSteps; ++k) table += ", " + to;
        return text.substr(0, from) + table + "]" + text.substr(text.find(']', from) + 1);
    }
    // The old number ends at the first comma or closing bracket, which is kept. In "killForWin":
    // 3, only the 3 is cut out and the comma stays.
    const auto end = text.find_first_of(",]}", from);
    return text.substr(0, from) + to + text.substr(end);
}

std::string Exact(double d) {
    char buf[40];
    // 17 significant digits are enough to read back exactly the same double. With fewer, a value
    // one step outside a range could be printed as the bound itself. The longest result, with
    // sign, point and exponent, fits well within the buffer.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

// Takes the ranges from the same constants the tuning data declares, so a changed range is
// followed without an edit here. For each field the file is loaded four times: at both bounds,
// which must pass, and just outside each of them, which must fail with a message that names the
// field.
TEST_F(DataFileTest, EveryNumberLoadsAtBothEndsOfItsRangeAndNotBeyond) {
    using P = BanditParams;
    using Row = P::LevelData;
    struct Bound {
        const char* field;  // the first one in the file: the top level, then levels[0]
        double least, most;
        // Decides how far outside a bound the test steps and how the number is spelt.
        bool integer;
    };
    auto f = [](const char* n, FloatRange r) { return Bound{n, r.least, r.most, false}; };
    auto i = [](const char* n, IntRange r) {
        return Bound{n, double(r.least), double(r.most), true};
    };
    // The row fields land in levels[0], which has no double boss, so its kill target may go down
    // to the plain lower bound.
    const Bound bounds[] = {
        f("rotateSpeed", P::rotateSpeedRange),
        f("attackTime", P::attackTimeRange),
        f("waitTime", P::waitTimeRange),
        f("timeBetweenBullets", P::timeBetweenBulletsRange),
        f("bossRotateSpeed", P::bossRotateSpeedRange),
        f("bossBetweenBul", P::bossBetweenBulRange),
        i("healthUpgrade", P::upgradeValueRange),
        i("damadeUpgrade", P::upgradeValueRange),
        i("killForWin", Row::killForWinRange),
        f("hpBossChange", Row::hpBossChangeRange),
        f("hpBanditChange", Row::hpBanditChangeRange),
        i("banditsValue", Row::banditsValueRange),
        f("playerSpeedChange", Row::playerSpeedChangeRange),
        f("banditDamageChange", Row::banditDamageChangeRange),
        i("coinsForBandit", Row::coinsForBanditRange),
        i("coinsForBoss", Row::coinsForBossRange),
        i("coinsForTrafic", Row::coinsForTraficRange),
        f("bombTimer", Row::bombTimerRange),
        f("speedAim", Row::speedAimRange),
        f("speedMove", Row::speedMoveRange),
    };
    const double kInf = std::numeric_limits<double>::infinity();
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.field);
        const double below = b.integer ? b.least - 1 : std::nextafter(b.least, -kInf);
        // The nearest number outside is 1 away for an integer and the next double for a float.
        // Above 10 that is about 10.000000000000002, which would round back to 10 as a float, so
        // the loader has to compare before it narrows the number.
        const double above = b.integer ? b.most + 1 : std::nextafter(b.most, kInf);
        auto text = [&](double d) {
            std::string n = Exact(d);
            // A float field written as a whole number is still a float; make it look like one.
            if (!b.integer && n.find_first_of(".e") == std::string::npos) n += ".0";
            return SetNumber(kValidFile, b.field, n);
        };
        EXPECT_EQ(Load(text(b.least)), "");
        EXPECT_EQ(Load(text(b.most)), "");
        for (double outside : {below, above}) {
            const std::string error = Load(text(outside));
            EXPECT_NE(error.find("field \"" + std::string(b.field) + "\" must lie between"),
                      std::string::npos)
                << error;
        }
    }
}

TEST(DataFileMissingTest, MissingFileIsAnErrorNotACrash) {
    MemoryLog log;
    RuntimeServices s;
    s.log = &log;
    s.resourceDir = "/nonexistent/lanefire";
    Runtime rt(s);
    std::string error;
    // A folder that does not exist takes the same way out as a broken file: false and a message
    // with the file name, so a caller handles both alike.
    EXPECT_FALSE(RegisterBanditParams(rt, &error));
    EXPECT_NE(error.find("BanditParams.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace lf

/*
 * Turns the parsed tuning file into one shared BanditParams and answers questions about it.
 * RegisterBanditParams reads the data, LoadBanditParams runs the field readers over it, and the
 * result goes into the engine's resources, where Instante looks it up; registration therefore has
 * to come before the first Instante. The readers share one TuningReader, which carries the failure
 * state and the entry name for messages, so one check at the end decides whether there is an asset
 * at all. The level functions map the saved number onto the table, with the row count itself
 * standing for free ride.
 */
#include "game/core/bandit_params.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace lf {

namespace {

constexpr std::string_view kFile = "BanditParams.json";

// Same order as the Maps enumerators: MapName indexes this list by the enum's value, so 1 is
// Desert in both. Reordering one without the other would show the wrong name.
constexpr std::array<const char*, 3> kMapNames{"City", "Desert", "Jungle"};
// Follows the order of the Cars enumerators in the same way, for CarName.
constexpr std::array<const char*, 4> kCarNames{"Gelic", "RR", "BMW", "Random"};

using Row = BanditParams::LevelData;

// The whole top level of the file, including "levels" and "traffMats", which ReadTopLevel hands to
// OnlyKnown but leaves to other functions to read. The size is written out: too many names do not
// compile, but too few leave empty entries at the end without an error.
constexpr std::array<std::string_view, 11> kAssetFields{
    "rotateSpeed",     "attackTime",     "waitTime",      "timeBetweenBullets",
    "bossRotateSpeed", "bossBetweenBul", "healthUpgrade", "damadeUpgrade",
    "bossCarColors",   "levels",         "traffMats"};

// Must name the same keys that ReadLevelFields reads, spelled as in the data file.
constexpr std::array<std::string_view, 20> kLevelFields{"killForWin",
                                                        "hpBossChange",
                                                        "hpBanditChange",
                                                        "banditsValue",
                                                        "playerSpeedChange",
                                                        "banditDamageChange",
                                                        "coinsForBandit",
                                                        "coinsForBoss",
                                                        "coinsForTrafic",
                                                        "busSpawn",
                                                        "bossSpawn",
                                                        "doubleBoss",
                                                        "bortDeath",
                                                        "bombTimer",
                                                        "speedAim",
                                                        "speedMove",
                                                        "moveDropBomb",
                                                        "moveAim",
                                                        "map",
                                                        "car"};

// Reads one row. The double-boss check has to come last, since it needs both killForWin and
// doubleBoss already read: killForWin's own range allows 1, which WaveKillTarget would halve to 0.
void ReadLevelFields(TuningReader& r, const DataValue& o, Row& row) {
    r.OnlyKnown(o, kLevelFields);
    r.Int(o, "killForWin", row.killForWin, Row::killForWinRange);
    r.Float(o, "hpBossChange", row.hpBossChange, Row::hpBossChangeRange);
    r.Float(o, "hpBanditChange", row.hpBanditChange, Row::hpBanditChangeRange);
    r.Int(o, "banditsValue", row.banditsValue, Row::banditsValueRange);
    r.Float(o, "playerSpeedChange", row.playerSpeedChange, Row::playerSpeedChangeRange);
    r.Float(o, "banditDamageChange", row.banditDamageChange, Row::banditDamageChangeRange);
    r.Int(o, "coinsForBandit", row.coinsForBandit, Row::coinsForBanditRange);
    r.Int(o, "coinsForBoss", row.coinsForBoss, Row::coinsForBossRange);
    r.Int(o, "coinsForTrafic", row.coinsForTrafic, Row::coinsForTraficRange);
    r.Bool(o, "busSpawn", row.busSpawn);
    r.Bool(o, "bossSpawn", row.bossSpawn);
    r.Bool(o, "doubleBoss", row.doubleBoss);
    r.Bool(o, "bortDeath", row.bortDeath);
    r.Float(o, "bombTimer", row.bombTimer, Row::bombTimerRange);
    r.Float(o, "speedAim", row.speedAim, Row::speedAimRange);
    r.Float(o, "speedMove", row.speedMove, Row::speedMoveRange);
    r.Bool(o, "moveDropBomb", row.moveDropBomb);
    r.Bool(o, "moveAim", row.moveAim);
    r.Enum(o, "map", kMapNames, row.map);
    r.Enum(o, "car", kCarNames, row.car);
    // A wave target of 0 is never met (the kill count is compared for equality), and on a
    // double-boss level each boss needs half the target.
    if (row.doubleBoss)
        r.InRange("killForWin", row.killForWin, {2, double(Row::killForWinRange.most)});
}

// Fills the level table from an array with at least one row; CurrentLevel relies on that minimum.
// A failure ends the loop and may leave the table half filled, which does no harm because
// LoadBanditParams then drops the whole object.
void ReadLevels(TuningReader& r, const DataValue& root, std::vector<Row>& out) {
    const DataValue* levels = r.Member(root, "levels");
    if (!levels) return;
    if (!levels->isArray()) return r.Fail("levels", "must be an array of level rows");
    if (levels->items().empty()) return r.Fail("levels", "must hold at least one level row");
    out.clear();
    for (std::size_t i = 0; i < levels->items().size() && !r.failed(); ++i) {
        // The index counts from 0 and the level from 1, so i = 3 is reported as "levels[3] (level
        // 4)".
        r.SetEntry("levels[" + std::to_string(i) + "] (level " + std::to_string(i + 1) + ")");
        const DataValue& o = levels->items()[i];
        if (!o.isObject()) return r.Fail(nullptr, "must be an object");
        // A new row for each entry starts from the LevelData defaults, so no value carries over
        // from the row before.
        Row row;
        ReadLevelFields(r, o, row);
        out.push_back(row);
    }
    // Without this, a later message about the traffic paints would still carry the last row's
    // name.
    r.SetEntry("");
}

void ReadTopLevel(TuningReader& r, const DataValue& root, BanditParams& p) {
    // The garage sells this many steps of each; the tables hold one entry more.
    constexpr std::size_t kUpgradeEntries = BanditParams::kGarageUpgradeSteps + 1;
    using P = BanditParams;
    r.OnlyKnown(root, kAssetFields);
    r.Float(root, "rotateSpeed", p.rotateSpeed, P::rotateSpeedRange);
    r.Float(root, "attackTime", p.attackTime, P::attackTimeRange);
    r.Float(root, "waitTime", p.waitTime, P::waitTimeRange);
    r.Float(root, "timeBetweenBullets", p.timeBetweenBullets, P::timeBetweenBulletsRange);
    r.Float(root, "bossRotateSpeed", p.bossRotateSpeed, P::bossRotateSpeedRange);
    r.Float(root, "bossBetweenBul", p.bossBetweenBul, P::bossBetweenBulRange);
    // With 6 garage steps this asks for 7 entries, so the number of steps bought, 0 to 6, is the
    // table index itself.
    r.IntArray(root, "healthUpgrade", p.healthUpgrade, P::upgradeValueRange, kUpgradeEntries);
    r.NotFalling("healthUpgrade", p.healthUpgrade);
    r.IntArray(root, "damadeUpgrade", p.damadeUpgrade, P::upgradeValueRange, kUpgradeEntries);
    r.NotFalling("damadeUpgrade", p.damadeUpgrade);
    r.Colors(root, "bossCarColors", p.bossCarColors, 1);
}

// Gathers the colours in a local list and makes materials once nothing has failed, so a rejected
// file creates none. For that to cover errors in the other fields too, this has to stay the last
// reader LoadBanditParams calls.
void ReadTrafficPaints(TuningReader& r, const DataValue& root, BanditParams& p) {
    std::vector<Color> paints;
    r.Colors(root, "traffMats", paints, 1);
    if (r.failed()) return;
    p.traffMats.clear();
    for (std::size_t i = 0; i < paints.size(); ++i)
        p.traffMats.push_back(Material::Create("TrafficPaint" + std::to_string(i), paints[i]));
}

}  // namespace

const BanditParams& BanditParams::Instante(Engine& engine) {
    // Looked up on every call rather than kept in a static: the asset lives in the engine's
    // resources, and tests run several engines one after another.
    if (const auto* params = engine.resources().Load<BanditParams>(kAssetName)) return *params;
    const std::string why = std::string(kFile) +
                            ": the tuning asset \"BanditParams\" was not loaded at start; the game "
                            "cannot play without it";
    engine.log().Error(why);
    std::fprintf(stderr, "lanefire: %s\n", why.c_str());
    // Out at once, mid-frame: the log is written through line by line, and no static of the
    // process is torn down under the engine's threads, which are still running.
    std::fflush(nullptr);
    // _Exit runs no exit handlers and need not flush open streams, which is why the fflush comes
    // first.
    std::_Exit(2);
}

// With 10 levels, a stored -3 gives 0, 4 stays 4, and both 10 and 14 give 10, which is free ride.
// The result can thus be one past the last row; use CurrentLevel for an index.
int BanditParams::StoredLevel(Prefs& prefs) const {
    int stored = prefs.GetInt(StaticParams::CurrentLevel, 0);
    return stored < 0 ? 0 : (stored > levelCount() ? levelCount() : stored);
}

// With 10 levels a stored 10 becomes row 9, and lower values pass through. The table must not be
// empty: 0 would then equal the row count and the result would be -1.
int BanditParams::CurrentLevel(Prefs& prefs) const {
    int stored = StoredLevel(prefs);
    return stored == levelCount() ? levelCount() - 1 : stored;
}

// Passes the list size as the upper bound, so it depends on Range leaving that bound out and on
// the list holding at least one colour.
Color BanditParams::RandomColor(Random& random) const {
    int i = random.Range(0, static_cast<int>(bossCarColors.size()));
    return bossCarColors[static_cast<std::size_t>(i)];
}

// One comparison covers both ends: a negative value turns into a huge unsigned number and gets "?"
// as well.
const char* BanditParams::MapName(Maps m) {
    auto i = static_cast<std::size_t>(m);
    return i < kMapNames.size() ? kMapNames[i] : "?";
}

const char* BanditParams::CarName(Cars c) {
    auto i = static_cast<std::size_t>(c);
    return i < kCarNames.size() ? kCarNames[i] : "?";
}

// A target of 15 gives 7 for each boss. The smallest double-boss target the loader accepts is 2,
// which gives 1, so the halved target does not reach 0.
int WaveKillTarget(const BanditParams::LevelData& row) {
    return row.doubleBoss ? row.killForWin / 2 : row.killForWin;
}

// All three readers run in turn on one reader and the outcome is checked once afterwards, so a
// half-read object never leaves this function.
std::shared_ptr<BanditParams> LoadBanditParams(const DataValue& data, std::string fileName,
                                               std::string* error) {
    TuningReader r(std::move(fileName), error);
    if (!data.isObject()) {
        r.Fail(nullptr, "must hold one object with the tuning fields");
        return nullptr;
    }
    auto p = std::make_shared<BanditParams>();
    ReadTopLevel(r, data, *p);
    ReadLevels(r, data, p->levels);
    ReadTrafficPaints(r, data, *p);
    if (r.failed()) return nullptr;
    return p;
}

bool RegisterBanditParams(Engine& engine, std::string* error) {
    std::string readError;
    auto data = engine.resources().ReadData(kFile, &readError);
    if (!data) {
        // The caller may pass no error string, and a read that fails without a message still gets
        // one that names the file.
        if (error) *error = readError.empty() ? std::string(kFile) + ": cannot be read" : readError;
        return false;
    }
    auto params = LoadBanditParams(*data, std::string(kFile), error);
    if (!params) return false;
    // The resources take over the object under the same name and type that Instante asks for;
    // changing either in one place alone would make Instante end the process.
    engine.resources().Register<BanditParams>(BanditParams::kAssetName, std::move(params));
    return true;
}

}  // namespace lf

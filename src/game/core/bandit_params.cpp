#include "game/core/bandit_params.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace lf {

namespace {

constexpr std::array<const char*, 3> kMapNames{"City", "Desert", "Jungle"};
constexpr std::array<const char*, 4> kCarNames{"Gelic", "RR", "BMW", "Random"};

// Reads one object of the data file field by field. The first problem found becomes the one
// message of the load; later reads then do nothing.
class FieldReader {
  public:
    FieldReader(const std::string& file, std::string* error) : file_(file), error_(error) {}

    bool failed() const { return failed_; }

    // Names the entry being read ("levels[3]"); empty for the top level.
    void SetEntry(std::string entry) { entry_ = std::move(entry); }

    void Fail(std::string_view field, std::string_view problem) {
        if (failed_) return;
        failed_ = true;
        if (!error_) return;
        std::string m = file_ + ": ";
        if (!entry_.empty()) m += entry_ + ": ";
        if (!field.empty()) m += "field \"" + std::string(field) + "\" ";
        m += problem;
        *error_ = std::move(m);
    }

    // The member, or null after reporting it missing.
    const DataValue* Member(const DataValue& object, std::string_view field) {
        if (failed_) return nullptr;
        const DataValue* v = object.Find(field);
        if (!v) Fail(field, "is missing");
        return v;
    }

    void Float(const DataValue& object, std::string_view field, float& out) {
        const DataValue* v = Member(object, field);
        if (!v) return;
        if (!v->isNumber()) return WrongType(field, "a number", *v);
        double d = v->asNumber();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return Fail(field, "is out of range");
        out = static_cast<float>(d);
    }

    void Int(const DataValue& object, std::string_view field, int& out) {
        const DataValue* v = Member(object, field);
        if (v) ToInt(field, *v, out);
    }

    void Bool(const DataValue& object, std::string_view field, bool& out) {
        const DataValue* v = Member(object, field);
        if (!v) return;
        if (!v->isBool()) return WrongType(field, "true or false", *v);
        out = v->asBool();
    }

    template <class E, std::size_t N>
    void Enum(const DataValue& object, std::string_view field,
              const std::array<const char*, N>& names, E& out) {
        const DataValue* v = Member(object, field);
        if (!v) return;
        if (!v->isString()) return WrongType(field, "a name", *v);
        for (std::size_t i = 0; i < N; ++i) {
            if (v->asString() == names[i]) {
                out = static_cast<E>(i);
                return;
            }
        }
        std::string allowed;
        for (std::size_t i = 0; i < N; ++i) allowed += (i ? ", " : "") + std::string(names[i]);
        Fail(field,
             "has the unknown name \"" + v->asString() + "\" (expected one of " + allowed + ")");
    }

    void IntArray(const DataValue& object, std::string_view field, std::vector<int>& out) {
        const DataValue* v = Member(object, field);
        if (!v) return;
        if (!v->isArray()) return WrongType(field, "an array of integers", *v);
        out.clear();
        for (const DataValue& item : v->items()) {
            int n = 0;
            ToInt(field, item, n);
            if (failed_) return;
            out.push_back(n);
        }
    }

    void Colors(const DataValue& object, std::string_view field, std::vector<Color>& out) {
        const DataValue* v = Member(object, field);
        if (!v) return;
        if (!v->isArray()) return WrongType(field, "an array of colours", *v);
        out.clear();
        for (const DataValue& item : v->items()) {
            Color c;
            if (!ToColor(item, c)) return Fail(field, kColorShape);
            out.push_back(c);
        }
    }

    // Every member of object must be one of known; a misspelt name would otherwise be ignored
    // while the real field is reported missing, or silently take the default.
    template <std::size_t N>
    void OnlyKnown(const DataValue& object, const std::array<std::string_view, N>& known) {
        for (const auto& [name, value] : object.members()) {
            bool found = false;
            for (std::string_view k : known) found = found || k == name;
            if (!found) return Fail(name, "is not a field of this entry");
        }
    }

    void AtLeast(std::string_view field, double value, double least) {
        if (!failed_ && value < least) Fail(field, "must be at least " + Number(least));
    }
    void Positive(std::string_view field, double value) {
        if (!failed_ && !(value > 0)) Fail(field, "must be greater than 0");
    }

  private:
    static constexpr const char* kColorShape =
        "must hold colours written as [r, g, b] or [r, g, b, a] with channels from 0 to 1";

    static std::string Number(double d) {
        std::string s = std::to_string(d);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    void ToInt(std::string_view field, const DataValue& v, int& out) {
        if (!v.isInteger()) return WrongType(field, "an integer", v);
        double d = v.asNumber();
        if (d < std::numeric_limits<std::int32_t>::min() ||
            d > std::numeric_limits<std::int32_t>::max())
            return Fail(field, "is out of range");
        out = static_cast<int>(d);
    }

    static bool ToColor(const DataValue& v, Color& out) {
        if (!v.isArray() || (v.items().size() != 3 && v.items().size() != 4)) return false;
        std::array<float, 4> ch{0, 0, 0, 1};
        for (std::size_t i = 0; i < v.items().size(); ++i) {
            const DataValue& c = v.items()[i];
            if (!c.isNumber() || !(c.asNumber() >= 0.0 && c.asNumber() <= 1.0)) return false;
            ch[i] = static_cast<float>(c.asNumber());
        }
        out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }

    void WrongType(std::string_view field, std::string_view expected, const DataValue& found) {
        Fail(field,
             "must be " + std::string(expected) + ", not " + DataValue::TypeName(found.type()));
    }

    const std::string& file_;
    std::string* error_;
    std::string entry_;
    bool failed_ = false;
};

constexpr std::array<std::string_view, 11> kAssetFields{
    "rotateSpeed",     "attackTime",     "waitTime",      "timeBetweenBullets",
    "bossRotateSpeed", "bossBetweenBul", "healthUpgrade", "damadeUpgrade",
    "bossCarColors",   "levels",         "traffMats"};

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

void ReadLevelFields(FieldReader& r, const DataValue& o, BanditParams::LevelData& row) {
    r.OnlyKnown(o, kLevelFields);
    r.Int(o, "killForWin", row.killForWin);
    r.Float(o, "hpBossChange", row.hpBossChange);
    r.Float(o, "hpBanditChange", row.hpBanditChange);
    r.Int(o, "banditsValue", row.banditsValue);
    r.Float(o, "playerSpeedChange", row.playerSpeedChange);
    r.Float(o, "banditDamageChange", row.banditDamageChange);
    r.Int(o, "coinsForBandit", row.coinsForBandit);
    r.Int(o, "coinsForBoss", row.coinsForBoss);
    r.Int(o, "coinsForTrafic", row.coinsForTrafic);
    r.Bool(o, "busSpawn", row.busSpawn);
    r.Bool(o, "bossSpawn", row.bossSpawn);
    r.Bool(o, "doubleBoss", row.doubleBoss);
    r.Bool(o, "bortDeath", row.bortDeath);
    r.Float(o, "bombTimer", row.bombTimer);
    r.Float(o, "speedAim", row.speedAim);
    r.Float(o, "speedMove", row.speedMove);
    r.Bool(o, "moveDropBomb", row.moveDropBomb);
    r.Bool(o, "moveAim", row.moveAim);
    r.Enum(o, "map", kMapNames, row.map);
    r.Enum(o, "car", kCarNames, row.car);
}

// Values the game's rules cannot play: a wave target of 0 is never met (the kill count is
// compared for equality), and the boss's aim phases are divided by speedAim.
void CheckLevelRules(FieldReader& r, const BanditParams::LevelData& row) {
    if (row.doubleBoss)
        r.AtLeast("killForWin", row.killForWin, 2);
    else
        r.AtLeast("killForWin", row.killForWin, 1);
    r.AtLeast("hpBossChange", row.hpBossChange, 0);
    r.AtLeast("hpBanditChange", row.hpBanditChange, 0);
    r.AtLeast("banditsValue", row.banditsValue, 0);
    r.AtLeast("playerSpeedChange", row.playerSpeedChange, 0);
    r.AtLeast("banditDamageChange", row.banditDamageChange, 0);
    r.AtLeast("coinsForBandit", row.coinsForBandit, 0);
    r.AtLeast("coinsForBoss", row.coinsForBoss, 0);
    r.AtLeast("coinsForTrafic", row.coinsForTrafic, 0);
    r.AtLeast("bombTimer", row.bombTimer, 0);
    r.Positive("speedAim", row.speedAim);
    r.AtLeast("speedMove", row.speedMove, 0);
}

void ReadLevels(FieldReader& r, const DataValue& root, std::vector<BanditParams::LevelData>& out) {
    const DataValue* levels = r.Member(root, "levels");
    if (!levels) return;
    if (!levels->isArray()) return r.Fail("levels", "must be an array of level rows");
    if (levels->items().empty()) return r.Fail("levels", "must hold at least one level row");
    out.clear();
    for (std::size_t i = 0; i < levels->items().size() && !r.failed(); ++i) {
        r.SetEntry("levels[" + std::to_string(i) + "] (level " + std::to_string(i + 1) + ")");
        const DataValue& o = levels->items()[i];
        if (!o.isObject()) return r.Fail("", "must be an object");
        BanditParams::LevelData row;
        ReadLevelFields(r, o, row);
        CheckLevelRules(r, row);
        out.push_back(row);
    }
    r.SetEntry("");
}

void CheckUpgradeTable(FieldReader& r, std::string_view field, const std::vector<int>& table) {
    constexpr std::size_t kNeeded = BanditParams::kGarageUpgradeSteps + 1;
    if (r.failed()) return;
    if (table.size() < kNeeded)
        return r.Fail(field, "holds " + std::to_string(table.size()) +
                                 " entries; the garage sells " +
                                 std::to_string(BanditParams::kGarageUpgradeSteps) +
                                 " steps, so it needs at least " + std::to_string(kNeeded));
    for (int v : table)
        if (v <= 0) return r.Fail(field, "must hold values greater than 0");
}

void ReadTopLevel(FieldReader& r, const DataValue& root, BanditParams& p) {
    r.OnlyKnown(root, kAssetFields);
    r.Float(root, "rotateSpeed", p.rotateSpeed);
    r.Float(root, "attackTime", p.attackTime);
    r.Float(root, "waitTime", p.waitTime);
    r.Float(root, "timeBetweenBullets", p.timeBetweenBullets);
    r.Float(root, "bossRotateSpeed", p.bossRotateSpeed);
    r.Float(root, "bossBetweenBul", p.bossBetweenBul);
    r.Positive("timeBetweenBullets", p.timeBetweenBullets);
    r.Positive("bossBetweenBul", p.bossBetweenBul);
    r.IntArray(root, "healthUpgrade", p.healthUpgrade);
    CheckUpgradeTable(r, "healthUpgrade", p.healthUpgrade);
    r.IntArray(root, "damadeUpgrade", p.damadeUpgrade);
    CheckUpgradeTable(r, "damadeUpgrade", p.damadeUpgrade);
    r.Colors(root, "bossCarColors", p.bossCarColors);
    if (!r.failed() && p.bossCarColors.empty())
        r.Fail("bossCarColors", "must hold at least one colour");
}

void ReadTrafficPaints(FieldReader& r, const DataValue& root, BanditParams& p) {
    std::vector<Color> paints;
    r.Colors(root, "traffMats", paints);
    if (r.failed()) return;
    if (paints.empty()) return r.Fail("traffMats", "must hold at least one colour");
    p.traffMats.clear();
    for (std::size_t i = 0; i < paints.size(); ++i)
        p.traffMats.push_back(Material::Create("TrafficPaint" + std::to_string(i), paints[i]));
}

}  // namespace

const BanditParams* BanditParams::Instante(Engine& engine) {
    // Looked up on every call rather than kept in a static: the asset lives in the engine's
    // resources, and tests run several engines one after another.
    return engine.resources().Load<BanditParams>("BanditParams");
}

int BanditParams::StoredLevel(Prefs& prefs) const {
    int stored = prefs.GetInt(StaticParams::CurrentLevel, 0);
    return stored < 0 ? 0 : (stored > levelCount() ? levelCount() : stored);
}

int BanditParams::CurrentLevel(Prefs& prefs) const {
    int stored = StoredLevel(prefs);
    return stored == levelCount() ? levelCount() - 1 : stored;
}

Color BanditParams::RandomColor(Random& random) const {
    int i = random.Range(0, static_cast<int>(bossCarColors.size()));
    return bossCarColors[static_cast<std::size_t>(i)];
}

const char* BanditParams::MapName(Maps m) {
    auto i = static_cast<std::size_t>(m);
    return i < kMapNames.size() ? kMapNames[i] : "?";
}

const char* BanditParams::CarName(Cars c) {
    auto i = static_cast<std::size_t>(c);
    return i < kCarNames.size() ? kCarNames[i] : "?";
}

int WaveKillTarget(const BanditParams::LevelData& row) {
    return row.doubleBoss ? row.killForWin / 2 : row.killForWin;
}

std::shared_ptr<BanditParams> LoadBanditParams(const DataValue& data, std::string fileName,
                                               std::string* error) {
    FieldReader r(fileName, error);
    if (!data.isObject()) {
        r.Fail("", "must hold one object with the tuning fields");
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
    constexpr std::string_view kFile = "BanditParams.json";
    std::string readError;
    auto data = engine.resources().ReadData(kFile, &readError);
    if (!data) {
        if (error) *error = readError.empty() ? std::string(kFile) + ": cannot be read" : readError;
        return false;
    }
    auto params = LoadBanditParams(*data, std::string(kFile), error);
    if (!params) return false;
    engine.resources().Register<BanditParams>("BanditParams", std::move(params));
    return true;
}

}  // namespace lf

#include "game/core/garage_values.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "game/core/bandit_params.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace lf {

namespace {

constexpr std::string_view kFile = "Garage.json";

// Reads the file field by field; the first problem found is the one message of the load.
class GarageReader {
  public:
    GarageReader(const std::string& file, std::string* error) : file_(file), error_(error) {}

    bool failed() const { return failed_; }

    // entry names the row ("carPrices[2]"), empty at the top level.
    void Fail(std::string_view entry, std::string_view field, std::string_view problem) {
        if (failed_) return;
        failed_ = true;
        if (!error_) return;
        std::string m = file_ + ": ";
        if (!entry.empty()) m += std::string(entry) + ": ";
        if (!field.empty()) m += "field \"" + std::string(field) + "\" ";
        m += problem;
        *error_ = std::move(m);
    }

    const DataValue* Member(const DataValue& object, std::string_view entry,
                            std::string_view field) {
        if (failed_) return nullptr;
        const DataValue* v = object.Find(field);
        if (!v) Fail(entry, field, "is missing");
        return v;
    }

    template <std::size_t N>
    void OnlyKnown(const DataValue& object, std::string_view entry,
                   const std::array<std::string_view, N>& known) {
        for (const auto& [name, value] : object.members()) {
            bool found = false;
            for (std::string_view k : known) found = found || k == name;
            if (!found) return Fail(entry, name, "is not a field of this entry");
        }
    }

    // A whole number of coins, 0 or more.
    void Coins(const DataValue& v, std::string_view entry, std::string_view field, int& out) {
        if (failed_) return;
        if (!v.isInteger())
            return Fail(entry, field,
                        std::string("must be a whole number, not ") +
                            (v.isNumber() ? "a fraction" : DataValue::TypeName(v.type())));
        double d = v.asNumber();
        if (d < 0) return Fail(entry, field, "must not be negative (" + Whole(d) + ")");
        if (d > std::numeric_limits<std::int32_t>::max())
            return Fail(entry, field, "is out of range (" + Whole(d) + ")");
        out = static_cast<int>(d);
    }

    // An array of prices; a bad entry is reported as "field[i]".
    void Prices(const DataValue& object, std::string_view field, std::vector<int>& out) {
        const DataValue* v = Member(object, "", field);
        if (!v) return;
        if (!v->isArray()) return Fail("", field, "must be an array of prices");
        out.clear();
        for (std::size_t i = 0; i < v->items().size() && !failed_; ++i) {
            int price = 0;
            Coins(v->items()[i], std::string(field) + "[" + std::to_string(i) + "]", "", price);
            out.push_back(price);
        }
    }

    void Text(const DataValue& object, std::string_view entry, std::string_view field,
              std::string& out) {
        const DataValue* v = Member(object, entry, field);
        if (!v) return;
        if (!v->isString() || v->asString().empty())
            return Fail(entry, field, "must be a text that is not empty");
        out = v->asString();
    }

  private:
    static std::string Whole(double d) { return std::to_string(static_cast<long long>(d)); }

    const std::string& file_;
    std::string* error_;
    bool failed_ = false;
};

constexpr std::array<std::string_view, 5> kFields{"startingScore", "carPrices", "healthPrice",
                                                  "damagePrice", "coinPacks"};
constexpr std::array<std::string_view, 3> kPackFields{"name", "coins", "price"};

void ReadPacks(GarageReader& r, const DataValue& root, std::vector<GarageValues::CoinPack>& out) {
    const DataValue* packs = r.Member(root, "", "coinPacks");
    if (!packs) return;
    if (!packs->isArray() || packs->items().empty())
        return r.Fail("", "coinPacks", "must be an array of at least one pack");
    for (std::size_t i = 0; i < packs->items().size() && !r.failed(); ++i) {
        const std::string entry = "coinPacks[" + std::to_string(i) + "]";
        const DataValue& o = packs->items()[i];
        if (!o.isObject()) return r.Fail(entry, "", "must be an object");
        r.OnlyKnown(o, entry, kPackFields);
        GarageValues::CoinPack pack;
        r.Text(o, entry, "name", pack.name);
        if (const DataValue* coins = r.Member(o, entry, "coins")) {
            r.Coins(*coins, entry, "coins", pack.coins);
            if (!r.failed() && pack.coins == 0) r.Fail(entry, "coins", "must be more than 0");
        }
        r.Text(o, entry, "price", pack.price);
        out.push_back(std::move(pack));
    }
}

// A car with every step bought reads the upgrade table at the index equal to the price list's
// length, so the table needs one entry more than the list has prices.
void CheckSteps(GarageReader& r, std::string_view field, const std::vector<int>& prices,
                std::string_view tableName, const std::vector<int>& table) {
    if (r.failed() || prices.size() + 1 <= table.size()) return;
    r.Fail("", field,
           "sells " + std::to_string(prices.size()) + " steps, but the tuning data's " +
               std::string(tableName) + " holds " + std::to_string(table.size()) +
               " entries (one per step plus the car before any purchase), so at most " +
               std::to_string(table.empty() ? 0 : table.size() - 1) + " steps");
}

}  // namespace

const GarageValues* GarageValues::Instance(Engine& engine) {
    return engine.resources().Load<GarageValues>(GarageValues::kAssetName);
}

std::shared_ptr<GarageValues> LoadGarageValues(const DataValue& data, const std::string& fileName,
                                               const BanditParams& params, int playerCarCount,
                                               std::string* error) {
    GarageReader r(fileName, error);
    if (!data.isObject()) {
        r.Fail("", "", "must hold one object with the garage's fields");
        return nullptr;
    }
    auto v = std::make_shared<GarageValues>();
    r.OnlyKnown(data, "", kFields);
    if (const DataValue* s = r.Member(data, "", "startingScore"))
        r.Coins(*s, "", "startingScore", v->startingScore);
    r.Prices(data, "carPrices", v->carPrices);
    if (!r.failed() && static_cast<int>(v->carPrices.size()) != playerCarCount)
        r.Fail("", "carPrices",
               "lists " + std::to_string(v->carPrices.size()) +
                   " cars, but the level scene has " + std::to_string(playerCarCount) +
                   " player cars (one price per car, in the same order)");
    r.Prices(data, "healthPrice", v->healthPrice);
    CheckSteps(r, "healthPrice", v->healthPrice, "healthUpgrade", params.healthUpgrade);
    r.Prices(data, "damagePrice", v->damagePrice);
    CheckSteps(r, "damagePrice", v->damagePrice, "damadeUpgrade", params.damadeUpgrade);
    ReadPacks(r, data, v->coinPacks);
    if (r.failed()) return nullptr;
    return v;
}

bool RegisterGarageValues(Engine& engine, int playerCarCount, std::string* error) {
    const BanditParams* params = BanditParams::Instante(engine);
    if (!params) {
        if (error) *error = std::string(kFile) + ": the tuning data must be loaded first";
        return false;
    }
    std::string readError;
    auto data = engine.resources().ReadData(kFile, &readError);
    if (!data) {
        if (error) *error = readError.empty() ? std::string(kFile) + ": cannot be read" : readError;
        return false;
    }
    auto values = LoadGarageValues(*data, std::string(kFile), *params, playerCarCount, error);
    if (!values) return false;
    engine.resources().Register<GarageValues>(GarageValues::kAssetName, std::move(values));
    return true;
}

}  // namespace lf

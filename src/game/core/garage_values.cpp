#include "game/core/garage_values.h"

#include <array>
#include <string_view>

#include "game/core/bandit_params.h"
#include "game/core/tuning_reader.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace lf {

namespace {

constexpr std::string_view kFile = "Garage.json";

// Prices one by one, so that a bad one is named by its place in the list ("healthPrice[2]").
void ReadPrices(TuningReader& r, const DataValue& root, std::string_view field,
                std::vector<int>& out) {
    const DataValue* list = r.Member(root, field);
    if (!list) return;
    if (!list->isArray()) return r.Fail(field, "must be an array of prices");
    out.clear();
    for (std::size_t i = 0; i < list->items().size() && !r.failed(); ++i) {
        const DataValue& v = list->items()[i];
        r.SetEntry(std::string(field) + "[" + std::to_string(i) + "]");
        int price = 0;
        r.WholeNumber(field, v, GarageValues::priceRange, price);
        out.push_back(price);
    }
    r.SetEntry("");
}

void ReadText(TuningReader& r, const DataValue& o, std::string_view field, std::string& out) {
    const DataValue* v = r.Member(o, field);
    if (!v) return;
    if (!v->isString() || v->asString().empty())
        return r.Fail(field, "must be a text that is not empty");
    out = v->asString();
}

constexpr std::array<std::string_view, 5> kFields{"startingScore", "carPrices", "healthPrice",
                                                  "damagePrice", "coinPacks"};
constexpr std::array<std::string_view, 3> kPackFields{"name", "coins", "price"};

void ReadPacks(TuningReader& r, const DataValue& root, std::vector<GarageValues::CoinPack>& out) {
    const DataValue* packs = r.Member(root, "coinPacks");
    if (!packs) return;
    if (!packs->isArray() || packs->items().empty())
        return r.Fail("coinPacks", "must be an array of at least one pack");
    for (std::size_t i = 0; i < packs->items().size() && !r.failed(); ++i) {
        r.SetEntry("coinPacks[" + std::to_string(i) + "]");
        const DataValue& o = packs->items()[i];
        if (!o.isObject()) return r.Fail(nullptr, "must be an object");
        r.OnlyKnown(o, kPackFields);
        GarageValues::CoinPack pack;
        ReadText(r, o, "name", pack.name);
        r.Int(o, "coins", pack.coins, GarageValues::packCoinsRange);
        ReadText(r, o, "price", pack.price);
        out.push_back(std::move(pack));
    }
    r.SetEntry("");
}

// A car with every step bought reads the upgrade table at the index equal to the price list's
// length, so the table needs one entry more than the list has prices.
void CheckSteps(TuningReader& r, std::string_view field, const std::vector<int>& prices,
                std::string_view tableName, const std::vector<int>& table) {
    if (r.failed() || prices.size() + 1 <= table.size()) return;
    r.Fail(field,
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
    TuningReader r(fileName, error);
    if (!data.isObject()) {
        r.Fail(nullptr, "must hold one object with the garage's fields");
        return nullptr;
    }
    auto v = std::make_shared<GarageValues>();
    r.OnlyKnown(data, kFields);
    r.Int(data, "startingScore", v->startingScore, GarageValues::startingScoreRange);
    ReadPrices(r, data, "carPrices", v->carPrices);
    if (!r.failed() && static_cast<int>(v->carPrices.size()) != playerCarCount)
        r.Fail("carPrices",
               "lists " + std::to_string(v->carPrices.size()) +
                   " cars, but the level scene has " + std::to_string(playerCarCount) +
                   " player cars (one price per car, in the same order)");
    ReadPrices(r, data, "healthPrice", v->healthPrice);
    CheckSteps(r, "healthPrice", v->healthPrice, "healthUpgrade", params.healthUpgrade);
    ReadPrices(r, data, "damagePrice", v->damagePrice);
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

/*
 * Loads the garage's prices, base values and coin packs, and checks them against the tuning data
 * and the number of player cars. RegisterGarageValues needs BanditParams registered first, because
 * the step counts and the car-to-car comparison are measured against its upgrade tables.
 * LoadGarageValues reads each list before the checks that use it and gives back an object only if
 * nothing failed. CarHealth and CarDamage then add a car's base value to the table entry for its
 * step.
 */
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
    // No minimum length is asked for here. The car prices are counted afterwards in
    // LoadGarageValues, while an empty upgrade price list simply means no steps for sale.
    for (std::size_t i = 0; i < list->items().size() && !r.failed(); ++i) {
        const DataValue& v = list->items()[i];
        r.SetEntry(std::string(field) + "[" + std::to_string(i) + "]");
        int price = 0;
        r.WholeNumber(field, v, GarageValues::priceRange, price);
        out.push_back(price);
    }
    // Clears the place in the list, so that the next field's message does not carry it.
    r.SetEntry("");
}

// Sets out only for a non-empty string; otherwise out keeps what it had.
void ReadText(TuningReader& r, const DataValue& o, std::string_view field, std::string& out) {
    const DataValue* v = r.Member(o, field);
    if (!v) return;
    if (!v->isString() || v->asString().empty())
        return r.Fail(field, "must be a text that is not empty");
    out = v->asString();
}

// Top-level keys handed to OnlyKnown; a new field needs its name here, the size raised and a read
// in LoadGarageValues.
constexpr std::array<std::string_view, 7> kFields{"startingScore", "carPrices",   "baseHealth",
                                                  "baseDamage",    "healthPrice", "damagePrice",
                                                  "coinPacks"};
constexpr std::array<std::string_view, 3> kPackFields{"name", "coins", "price"};

// Appends without clearing, so it expects the empty list of a new GarageValues. Unlike the price
// lists, the packs may not be empty.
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
    // Skipped after an earlier failure, when the price list may be incomplete. With 7 table
    // entries, 6 prices pass (7 <= 7) and 7 prices fail, with a message that allows at most 6
    // steps.
    if (r.failed() || prices.size() + 1 <= table.size()) return;
    r.Fail(field, "sells " + std::to_string(prices.size()) + " steps, but the tuning data's " +
                      std::string(tableName) + " holds " + std::to_string(table.size()) +
                      " entries (one per step plus the car before any purchase), so at most " +
                      std::to_string(table.empty() ? 0 : table.size() - 1) + " steps");
}

// One base value per car, each in range.
void ReadBases(TuningReader& r, const DataValue& root, std::string_view field,
               std::vector<int>& out, int cars) {
    const DataValue* list = r.Member(root, field);
    if (!list) return;
    if (!list->isArray()) return r.Fail(field, "must be an array with one value per car");
    out.clear();
    for (std::size_t i = 0; i < list->items().size() && !r.failed(); ++i) {
        const DataValue& v = list->items()[i];
        r.SetEntry(std::string(field) + "[" + std::to_string(i) + "]");
        if (!v.isInteger())
            r.Fail(field, std::string("must hold whole numbers, not ") +
                              (v.isNumber() ? "a fraction" : DataValue::TypeName(v.type())));
        r.InRange(field, v.asNumber(),
                  {double(GarageValues::baseRange.least), double(GarageValues::baseRange.most)});
        out.push_back(static_cast<int>(v.asNumber()));
    }
    r.SetEntry("");
    // Counted only when each entry was read; a loop cut short by a bad value would otherwise also
    // be reported as a wrong number of cars.
    if (!r.failed() && static_cast<int>(out.size()) != cars)
        r.Fail(field, "lists " + std::to_string(out.size()) + " cars, but the level scene has " +
                          std::to_string(cars) + " player cars (one value per car, in order)");
}

// A car bought next starts at least where the car before it ends with every step bought: a
// purchase never makes the player weaker than the upgraded car left behind.
void CheckStronger(TuningReader& r, std::string_view field, std::string_view what,
                   const std::vector<int>& bases, const std::vector<int>& table,
                   std::size_t steps) {
    // A table too short for the steps is CheckSteps's to report; returning here keeps table[steps]
    // within bounds.
    if (r.failed() || table.empty() || steps >= table.size()) return;
    // Starts at 1 because the first car has none before it. With a table running from 100 to 200
    // at the last step sold, bases of 0 and 100 pass (200 against 200), while 0 and 90 fail (190
    // against 200).
    for (std::size_t n = 1; n < bases.size(); ++n) {
        // Widened before adding, so that two large values cannot overflow an int.
        const long long fresh = static_cast<long long>(bases[n]) + table[0];
        const long long upgraded = static_cast<long long>(bases[n - 1]) + table[steps];
        if (fresh >= upgraded) continue;
        r.SetEntry(std::string(field) + "[" + std::to_string(n) + "]");
        r.Fail(field, "gives car " + std::to_string(n) + " " + std::to_string(fresh) + " " +
                          std::string(what) + " to start with, less than car " +
                          std::to_string(n - 1) + " has with every step bought (" +
                          std::to_string(upgraded) +
                          "): a newly bought car must be at least as strong");
        // One message is enough: the first car that falls short is the one named.
        return;
    }
}

// Returns -1 for a step outside the table, so callers must not take the result as a strength
// unchecked. Without base values, or for a car outside their list, the base counts as 0 and the
// table entry stands alone: a base of 50 and an entry of 140 give 190, or 140 with no garage.
int Strength(const std::vector<int>& table, const std::vector<int>* bases, int car, int step) {
    if (step < 0 || step >= static_cast<int>(table.size())) return -1;
    const int base = bases && car >= 0 && car < static_cast<int>(bases->size())
                         ? (*bases)[static_cast<std::size_t>(car)]
                         : 0;
    return base + table[static_cast<std::size_t>(step)];
}

}  // namespace

// The garage may be null; the result is then the tuning table's health alone.
int CarHealth(const BanditParams& params, const GarageValues* garage, int car, int step) {
    return Strength(params.healthUpgrade, garage ? &garage->baseHealth : nullptr, car, step);
}

int CarDamage(const BanditParams& params, const GarageValues* garage, int car, int step) {
    return Strength(params.damadeUpgrade, garage ? &garage->baseDamage : nullptr, car, step);
}

// Hands back whatever Load finds and, unlike BanditParams::Instante, does not end the process when
// there is nothing.
const GarageValues* GarageValues::Instance(Engine& engine) {
    return engine.resources().Load<GarageValues>(GarageValues::kAssetName);
}

// Uses params during the call alone, for its two upgrade tables, and keeps no pointer to it.
// playerCarCount sets the exact length of the car prices and of both base lists.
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
    // Compared only after a clean read, for the same reason as in ReadBases: a list cut short
    // would give a misleading count.
    if (!r.failed() && static_cast<int>(v->carPrices.size()) != playerCarCount)
        r.Fail("carPrices", "lists " + std::to_string(v->carPrices.size()) +
                                " cars, but the level scene has " + std::to_string(playerCarCount) +
                                " player cars (one price per car, in the same order)");
    ReadBases(r, data, "baseHealth", v->baseHealth, playerCarCount);
    ReadBases(r, data, "baseDamage", v->baseDamage, playerCarCount);
    ReadPrices(r, data, "healthPrice", v->healthPrice);
    CheckSteps(r, "healthPrice", v->healthPrice, "healthUpgrade", params.healthUpgrade);
    ReadPrices(r, data, "damagePrice", v->damagePrice);
    CheckSteps(r, "damagePrice", v->damagePrice, "damadeUpgrade", params.damadeUpgrade);
    // Has to follow the reading of the prices, since their number is the step at which the earlier
    // car counts as fully upgraded. Table entries beyond the steps sold play no part. With no
    // steps for sale, the check only asks that the bases do not fall from car to car.
    CheckStronger(r, "baseHealth", "health", v->baseHealth, params.healthUpgrade,
                  v->healthPrice.size());
    CheckStronger(r, "baseDamage", "damage", v->baseDamage, params.damadeUpgrade,
                  v->damagePrice.size());
    ReadPacks(r, data, v->coinPacks);
    if (r.failed()) return nullptr;
    return v;
}

// Reports each failure through error and false, and registers nothing unless the whole file
// passed.
bool RegisterGarageValues(Engine& engine, int playerCarCount, std::string* error) {
    // At start a missing tuning asset is a message for the app to show, not a stop from here.
    const auto* params = engine.resources().Load<BanditParams>(BanditParams::kAssetName);
    // The upgrade tables are needed for the checks below, so the tuning data has to be registered
    // before the garage.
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
    // Stored under the name and type that GarageValues::Instance looks up; the two must change
    // together.
    engine.resources().Register<GarageValues>(GarageValues::kAssetName, std::move(values));
    return true;
}

}  // namespace lf

#pragma once
// The garage's shop values: car prices, each car's own health and gun damage, the price of
// every health and damage step, the coins a new player starts with and the packs of the coin
// shop. Loaded from data/Garage.json beside the tuning asset and checked against it (each price
// list needs an upgrade-table entry per step plus the car before any purchase; a newly bought
// car is at least as strong as the car before it with every step bought) and against the
// level scene's player cars (one price and one base value per car, in the same order).
//
// A car's health at the start of a run is its base health plus the tuning data's health table
// at the car's bought step, and its gunner's damage per shot the same with the damage table.

#include <memory>
#include <string>
#include <vector>

#include "game/core/tuning_reader.h"
#include "platform/data.h"

namespace lf {

class BanditParams;
class Engine;

struct GarageValues {
    // A pack of the coin shop: what the store calls it, the coins it credits, its price label.
    struct CoinPack {
        std::string name;
        int coins = 0;
        std::string price;
    };

    // Every number has the range the garage can work with beside it (both ends allowed).
    int startingScore = 0;
    static constexpr IntRange startingScoreRange{0, 10000000};
    std::vector<int> carPrices;
    // What each car brings before any upgrade, added to the upgrade tables' entries.
    std::vector<int> baseHealth;
    std::vector<int> baseDamage;
    static constexpr IntRange baseRange{0, 100000};
    std::vector<int> healthPrice;
    std::vector<int> damagePrice;
    static constexpr IntRange priceRange{0, 10000000};  // each car and step price
    std::vector<CoinPack> coinPacks;
    static constexpr IntRange packCoinsRange{1, 100000000};

    // The resources' name of the values.
    static constexpr const char* kAssetName = "Garage";
    // The values registered under kAssetName, or null before RegisterGarageValues.
    static const GarageValues* Instance(Engine& engine);
};

// Car `car`'s health, or its gunner's damage per shot, at upgrade step `step`: the car's base
// plus the table's entry. -1 for a step outside the table. Without garage values (a test's own
// scene) every base is 0.
int CarHealth(const BanditParams& params, const GarageValues* garage, int car, int step);
int CarDamage(const BanditParams& params, const GarageValues* garage, int car, int step);

// Builds the values from the parsed file. On a problem returns null and sets *error to one
// message naming the file, the entry ("healthPrice[2]", "coinPacks[1]") and the field.
std::shared_ptr<GarageValues> LoadGarageValues(const DataValue& data, const std::string& fileName,
                                               const BanditParams& params, int playerCarCount,
                                               std::string* error);

// Reads data/Garage.json, checks it against the registered tuning asset and the number of
// player cars of the level scene, and registers it. False with the message in *error (the app
// stops with status 2).
bool RegisterGarageValues(Engine& engine, int playerCarCount, std::string* error);

}  // namespace lf

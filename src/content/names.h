#pragma once
// Names shared between the content's templates, scenes and pools, and the app and tests that
// refer to them: template names, pool tags, object tags and scene names.

#include <array>
#include <string_view>

namespace lf::content {

// Scenes, in build order.
inline constexpr std::string_view kStartupScene = "Startup";
inline constexpr std::string_view kGarageScene = "Garage";
inline constexpr std::string_view kLevelScene = "Level";
inline constexpr int kLevelBuildIndex = 2;
// The developer's list of scenes, each loaded by name.
inline constexpr std::string_view kSceneListScene = "Scenes";

// The vendor ad service's game id and placements (its dashboard knows the same ids).
inline constexpr std::string_view kVendorGameId = "4511023";
inline constexpr std::string_view kVendorInterstitialZone = "video";
inline constexpr std::string_view kVendorRewardedZone = "rewardedVideo";

// Player car templates, by car number (the garage lists its cars in this order).
inline constexpr std::array<std::string_view, 4> kPlayerCars{"Car_Sprinter", "Car_Muscle",
                                                             "Car_Rally", "Car_Brute"};
// Traffic pools: each tag is also its template's name.
inline constexpr std::array<std::string_view, 5> kTrafficCars{"Hatch", "Sedan", "Taxi", "Pickup",
                                                              "Van"};
inline constexpr std::array<std::string_view, 2> kBuses{"CityBus", "Coach"};
inline constexpr std::string_view kBandit = "Bandit";
// Boss trucks in the order of the level table's car values (Gelic, RR, BMW).
inline constexpr std::array<std::string_view, 3> kBosses{"Boss_Gelic", "Boss_RR", "Boss_BMW"};

// Effect pools and templates of the fight.
inline constexpr std::string_view kSparks = "Sparks";
inline constexpr std::string_view kExplosion = "Explosion";
inline constexpr std::string_view kWreckPrefix = "Wreck_";  // + the vehicle's template name
inline constexpr std::string_view kGhostPrefix = "Ghost_";  // + a player car's template name

// Road sets: the first piece and the appended pieces of each map, in map order.
inline constexpr std::array<std::string_view, 3> kMapNames{"City", "Desert", "Jungle"};

// Object tags the game tests.
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kCarTag = "Car";
inline constexpr std::string_view kTruckTag = "Truck";
inline constexpr std::string_view kRoadTag = "Road";

}  // namespace lf::content

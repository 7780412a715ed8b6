#pragma once
// The analytics event names. Events carry no parameters: a number goes into the name, in place
// of "{0}" ("Level_{0}_Start" with 12 is "Level_12_Start").

#include <string_view>

#include "platform/fixed_text.h"

namespace lf {

// Death causes, reported only on the first level.
struct AnalyticsDeath {
    AnalyticsDeath() = delete;
    static constexpr std::string_view trafficCar = "Death_traffic_car";
    static constexpr std::string_view truck = "Death_bort_Truck";
    static constexpr std::string_view truckInstaKill = "Death_Truck_InstaKill";
    static constexpr std::string_view wall = "Death_bort_Wall";
    static constexpr std::string_view wallInstaKill = "Death_bort_wallInstaKill";
    static constexpr std::string_view bandit = "Death_Bandit";
    static constexpr std::string_view bossBullet = "Death_Boss_Bullet";
    static constexpr std::string_view bossBomb = "Death_bossBomb";
    static constexpr std::string_view stopping = "Death_Stopping_car";
};

namespace AnalyticsEvents {
inline constexpr std::string_view LevelStart = "Level_{0}_Start";
inline constexpr std::string_view LevelFreeRideStart = "Level_Free_Ride_Start";
inline constexpr std::string_view LevelComplete = "Level_{0}_Complete";
inline constexpr std::string_view HealthUpgrade = "Health_Upgrade_num_{0}";
inline constexpr std::string_view DamageUpgrade = "Damage_Upgrade_num_{0}";
}  // namespace AnalyticsEvents

// Replaces every "{0}" in format with value in plain decimal (a negative value keeps its sign).
// Built in place, since events are sent in play; a name past 63 characters is cut there.
using EventName = FixedText<63>;
EventName FormatEventName(std::string_view format, int value);

}  // namespace lf

#pragma once
// The preference-store keys the game reads and writes. Per-car keys append the car number in
// plain decimal ("Car0", "HealthUpgrade2", "DamageUpgrade11").

#include <string>
#include <string_view>

namespace lf {

// The six main keys.
struct StaticParams {
    StaticParams() = delete;
    static constexpr std::string_view CurrentLevel = "CurrentLevel";
    static constexpr std::string_view BestKM = "BestKM";
    static constexpr std::string_view TotalCoins = "TotalCoins";
    static constexpr std::string_view HealthUpgrade = "HealthUpgrade";
    static constexpr std::string_view DamageUpgrade = "DamageUpgrade";
    static constexpr std::string_view CarID = "CarID";
};

// The other fixed keys, spelled once so that a typo cannot invent a new key.
namespace SavedKeys {
inline constexpr std::string_view FirstRun = "FirstRun";
inline constexpr std::string_view MaxSteer = "MaxSteer";
inline constexpr std::string_view Aspect = "Aspect";
inline constexpr std::string_view TimeScale = "TimeScale";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Effect = "Effect";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view MusicClip = "MusicClip";
inline constexpr std::string_view Tutorial = "Tutorial";
inline constexpr std::string_view PP = "PP";
inline constexpr std::string_view GDPR = "GDPR";
inline constexpr std::string_view LevelID = "LevelID";
inline constexpr std::string_view CarPrefix = "Car";
inline constexpr std::string_view BestRecordPrefix = "BestRecord";
// Settings and progress beyond the design's keys: how the car is driven and aimed (0 buttons,
// 1 two thumbs), whether the game vibrates (0 off, anything else on, on when missing), and
// whether the player has steered once (1), which retires the first-run steering prompt.
inline constexpr std::string_view ControlScheme = "ControlScheme";
inline constexpr std::string_view Vibration = "Vibration";
inline constexpr std::string_view SteerHelp = "SteerHelp";
// 1: the FREE RIDE ghost is hidden; 0 (or absent): it drives beside the car.
inline constexpr std::string_view HideGhost = "HideGhost";

// "Car" + n, "FirstRun", "Music" and "Effect" mean yes with 3; "Tutorial", "PP", "GDPR" with 1.
inline constexpr int kYes3 = 3;
inline constexpr int kYes1 = 1;

// The desktop's settings. "FullScreen": 1 = full screen, else a window. The bindings: one key
// for each of the two places of a bound button on the keyboard ("Key...") and on a controller
// ("Pad..."): 0 (or absent) = the place's default, -1 = nothing, else a key's code (its USB HID
// usage, as platform/input.h numbers keys) or a controller button (PadButton).
inline constexpr std::string_view FullScreen = "FullScreen";
inline constexpr std::string_view KeySteerLeft = "KeySteerLeft";
inline constexpr std::string_view KeySteerLeft2 = "KeySteerLeft2";
inline constexpr std::string_view KeySteerRight = "KeySteerRight";
inline constexpr std::string_view KeySteerRight2 = "KeySteerRight2";
inline constexpr std::string_view KeyPause = "KeyPause";
inline constexpr std::string_view KeyPause2 = "KeyPause2";
inline constexpr std::string_view PadSteerLeft = "PadSteerLeft";
inline constexpr std::string_view PadSteerLeft2 = "PadSteerLeft2";
inline constexpr std::string_view PadSteerRight = "PadSteerRight";
inline constexpr std::string_view PadSteerRight2 = "PadSteerRight2";
inline constexpr std::string_view PadPause = "PadPause";
inline constexpr std::string_view PadPause2 = "PadPause2";
inline constexpr int kBindingDefault = 0;
inline constexpr int kBindingNone = -1;
}  // namespace SavedKeys

// prefix followed by n in decimal, no padding: ("Car", 10) -> "Car10".
std::string NumberedKey(std::string_view prefix, int n);
std::string CarKey(int car);
std::string HealthUpgradeKey(int car);
std::string DamageUpgradeKey(int car);
std::string BestRecordKey(int entry);

}  // namespace lf

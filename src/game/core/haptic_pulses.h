#pragma once
// The vibrations of a run, from the lightest to the heaviest. Short and few: a pulse says
// "that was you" or "that was big", never buzzes through the fight.

#include "platform/haptics.h"

namespace lf::HapticPulses {

inline constexpr HapticPulse HitTaken{"hit_taken", 0.45f,
                                      0.05f};              // a bandit's or the boss's bullet
inline constexpr HapticPulse Crash{"crash", 0.7f, 0.09f};  // a ram, a truck, a wall
inline constexpr HapticPulse Bomb{"bomb", 1.0f, 0.25f};    // a bomb going off on the car
inline constexpr HapticPulse BanditKill{"bandit_kill", 0.35f, 0.06f};
inline constexpr HapticPulse BossKill{"boss_kill", 1.0f, 0.45f};
inline constexpr HapticPulse Wrecked{"wrecked", 0.9f, 0.35f};  // the player's car is gone

}  // namespace lf::HapticPulses

#pragma once
// What a hit does to a vehicle, the same for the boss truck and the traffic cars: its health
// falls, the bar over its roof shortens (its local z-scale is its length, kHealthBarFull when
// full) and turns red once the vehicle is badly hit, its smoke starts then, and at kWrecked or
// less it is wrecked. The wreck that takes its place bursts up and onwards.
//
// The components keep their own fields (health, full health, bar, smoke); these functions are
// the one place that says what the numbers look like.

#include "platform/render.h"

namespace lf {

class GameObject;
class Transform;

inline constexpr int kHealthBarFull = 50;
inline constexpr int kBadlyHit = 50;  // below this: red bar and smoke
inline constexpr int kWrecked = 9;    // at this or less the vehicle is destroyed

// The bar and the smoke of one vehicle; either may be missing.
struct HealthShown {
    MeshRenderer* bar = nullptr;
    ParticleSystem::Emission* smoke = nullptr;
};

// Full health: a full green bar and no smoke.
void ShowFullHealth(const HealthShown& shown);

// Adds `change` (negative for a hit) to `health`, out of `full`, and shows the result. A
// vehicle with no health left keeps it and shows an empty bar; one armed with none at all (a
// level factor of 0) has an empty bar rather than a division by zero. Returns whether the
// vehicle is wrecked now.
bool ChangeVehicleHealth(int& health, int full, int change, const HealthShown& shown);

// Pushes every piece of a wreck (each active object under it with a body) by `lift` up and by
// `thrust` forward: along the axes of `along` (the vehicle destroyed) when given, else along
// each piece's own. Nothing is gathered into a list, so a wreck takes no memory however many
// pieces it has.
void BurstWreck(GameObject& wreck, float lift, float thrust, const Transform* along);

}  // namespace lf

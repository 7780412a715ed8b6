#pragma once
// Templates of the fight: a wreck for every vehicle ("Wreck_" + its template name) with pieces
// that scatter and, for traffic and bandits, a coin; the crash sparks; the explosion of a
// wrecked player car; and the parts the vehicle and road templates share: health bars with
// smoke, the gunner's gun and the health pick-up.

#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace lf {
class Animator;
class AudioSource;
class Boss;
class GameObject;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class LineRenderer;
class PlayerShooting;
class Resources;
class TrafficHealth;
}  // namespace lf

namespace lf::content {

enum class VehicleModel;

std::string WreckName(std::string_view vehicle);

// A wreck per vehicle kind: `coin` for the ones that drop one (traffic and bandits).
void RegisterWreck(Resources& res, std::string_view vehicle, VehicleModel model, bool coin);
void RegisterEffectTemplates(Resources& res);

// The bar above the roof (its object turned so its local z runs across the road; its fill's
// local z-scale is its length, 50 = full) and the smoke over the bonnet.
struct HealthBar {
    MeshRenderer* fill;
    ParticleSystem* smoke;
    GameObject* holder;  // the whole bar
};
HealthBar AddHealthBar(GameObject& root, Vector3 barAt, Vector3 smokeAt, float size = 1);
// A health bar and smoke linked to a new TrafficHealth on root (a traffic car's bar shows from
// its first hit on, a bandit's always), and what shows a hit: sparks at hitAt (its tail) and a
// flash over `body`, the vehicle's painted shell.
TrafficHealth& AddVehicleHealth(GameObject& root, Vector3 barAt, Vector3 smokeAt, Vector3 hitAt,
                                std::shared_ptr<const Mesh> body, bool bandit);
// The same sparks and flash for a vehicle whose health is its Boss.
void AddHitFeedback(GameObject& root, TrafficHealth* health, Boss* boss, Vector3 hitAt,
                    std::shared_ptr<const Mesh> body);
// Muzzle flash, shot sound and the rifleman's "shoot" recoil on a gunner built by the vehicle
// templates (the "Gunner" object with its "Rifle/Muzzle").
struct GunParts {
    GameObject* muzzle;
    Animator* rifleman;
    ParticleSystem* flash;
    AudioSource* sound;
};
GunParts ArmRifleman(GameObject& gunner, float volume);
// The rifleman armed with a PlayerShooting on its muzzle.
PlayerShooting& ArmGunner(GameObject& gunner, bool bandit);
// The aim line of a bandit's or the boss's gun: a child of the muzzle drawn in its local space,
// from the muzzle (point 0) to wherever the gun's aim ends (point 1). A hot pink-red, brighter
// and wider than the player's own orange line, so a line lying on the car reads at a glance.
LineRenderer& AddEnemyAimLine(GameObject& muzzle);
// A heart-green pick-up that heals the player's car.
void AddHealthPickup(GameObject& place);

}  // namespace lf::content

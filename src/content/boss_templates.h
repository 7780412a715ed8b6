#pragma once
// The boss trucks' fighting parts and the templates they use: the dropped bomb with its trigger,
// fall and explosion, the bomb the boss holds, each truck's wreck with its reward text, and the
// Boss component wired to the truck's body, gun, aim line and health bar.

#include <string>
#include <string_view>

namespace lf {
class GameObject;
class MeshRenderer;
class Resources;
}  // namespace lf

namespace lf::content {

enum class VehicleModel;
struct VehicleLook;

inline constexpr std::string_view kBombTemplate = "Bomb";
// The trucks and their wrecks are drawn and collide at this size.
inline constexpr float kBossScale = 1.3f;

// The bomb and the wrecks of the three trucks (the bosses' templates look them up by name).
void RegisterBossParts(Resources& res);

// Arms a truck built by the vehicle templates: `paint` is its painted shell, `gunner` the
// rifleman standing on it facing backwards.
void ArmBoss(GameObject& root, std::string_view name, const VehicleLook& look, MeshRenderer& paint,
             GameObject& gunner);

}  // namespace lf::content

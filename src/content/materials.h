#pragma once
// The shared materials of the game's world: vehicle paints,
// trim and lamps, road, walls and scenery. Built once per process and shared by every copy;
// code that wants to tint one renderer asks the renderer for its own copy.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"

namespace lf::content {

struct WorldMaterials {
    // Vertex-coloured parts: the colour lives in the mesh, the material only lights it.
    std::shared_ptr<Material> trim;     // glass, bumpers, tyres, chrome (glossy)
    std::shared_ptr<Material> lamps;    // head and tail lamps, roof signs (unlit, bright)
    std::shared_ptr<Material> asphalt;  // road surface and lane markings
    std::shared_ptr<Material> scenery;  // buildings, rocks, trees, walls
    std::shared_ptr<Material> glow;     // lit windows, lamp heads (unlit)
    // Fixed paints of the player cars, the bandit and the boss trucks.
    std::shared_ptr<Material> paintSprinter;
    std::shared_ptr<Material> paintMuscle;
    std::shared_ptr<Material> paintRally;
    std::shared_ptr<Material> paintBrute;
    std::shared_ptr<Material> paintBandit;
    std::shared_ptr<Material> paintBoss;
    // Burnt-out wrecks, the coin, the health bars and pick-ups, the aim line's marker.
    std::shared_ptr<Material> charred;
    std::shared_ptr<Material> coin;
    std::shared_ptr<Material> healthBar;  // each bar takes its own copy to turn red
    std::shared_ptr<Material> barBacking;
    std::shared_ptr<Material> pickup;
    std::shared_ptr<Material> aimMarker;
    // The white flash over a vehicle that a shot lands on, and the blast's shock ring.
    std::shared_ptr<Material> hitFlash;
    std::shared_ptr<Material> shockRing;
    // What a traffic car wears until TrafficMaterial gives it one of the tuning asset's paints.
    std::shared_ptr<Material> paintTraffic;
};

const WorldMaterials& Materials();

}  // namespace lf::content

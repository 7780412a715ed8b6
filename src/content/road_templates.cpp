// Road piece templates. Each piece: the road surface first (its length is the step), scenery,
// the two walls tagged "Road", a NextTrigger far enough ahead that the road always reaches the
// fog, and an N2Trigger on the root that removes the piece once the car is well past it.
#include "content/road_templates.h"

#include <algorithm>

#include "content/combat_templates.h"
#include "content/map_atmosphere.h"
#include "content/materials.h"
#include "content/names.h"
#include "content/road_layout.h"
#include "game/world/n2_trigger.h"
#include "game/world/next_trigger.h"
#include "game/world/road_manager.h"
#include "game/world/spawn_cars.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace lf::content {

namespace {

using namespace road;

GameObject& Child(GameObject& parent, std::string_view name, Vector3 local, int layer) {
    GameObject& c = parent.engine().CreateObject(name, &parent.transform());
    c.transform().setLocalPosition(local);
    c.setLayer(layer);
    return c;
}

BoxCollider& Box(GameObject& o, Vector3 center, Vector3 size, float friction = 0) {
    auto& box = o.AddComponent<BoxCollider>();
    box.setCenter(center);
    box.setSize(size);
    box.setFriction(friction);
    return box;
}

BoxCollider& Trigger(GameObject& o, float z) {
    BoxCollider& box =
        Box(o, {0, kTriggerHeight * 0.5f, z}, {2 * kWallInner, kTriggerHeight, kTriggerDepth});
    box.setIsTrigger(true);
    return box;
}

// The drivable surface: one static box per 100 m or less, top at y = 0. Frictionless, so the
// traffic glides on its bodies; the player's car rolls on wheel rays and needs none. The box is
// deep, so a car pressed into it (a bus landing on it after a crash) is pushed back up and never
// out through the bottom.
void AddSurface(GameObject& root, const PieceLook& look) {
    GameObject& road = Child(root, "Road", {}, kSurfaceLayer);
    auto& surface = road.AddComponent<MeshRenderer>(look.surface, Materials().asphalt);
    surface.castShadows = false;
    float width = 2 * (kWallInner + kWallThickness);
    for (float z = 0; z < look.length - 1e-3f; z += kColliderSegment) {
        float len = std::min(kColliderSegment, look.length - z);
        GameObject& part = z == 0 ? road : Child(road, "Road Segment", {}, kSurfaceLayer);
        Box(part, {0, -0.5f * kSurfaceDepth, z + len * 0.5f}, {width, kSurfaceDepth, len});
    }
}

void AddScenery(GameObject& root, const PieceLook& look) {
    Child(root, "Scenery", {}, kSceneryLayer)
        .AddComponent<MeshRenderer>(look.scenery, Materials().scenery);
    if (look.glow) {
        auto& glow = Child(root, "Glow", {}, kSceneryLayer)
                         .AddComponent<MeshRenderer>(look.glow, Materials().glow);
        glow.castShadows = false;
    }
}

void AddWalls(GameObject& root, float length) {
    for (float side : {-1.0f, 1.0f}) {
        GameObject& wall = Child(root, side < 0 ? "Wall Left" : "Wall Right", {}, kWallLayer);
        wall.setTag(kRoadTag);
        // Far taller than it looks, so a car thrown up by a crash still meets it.
        Box(wall, {side * (kWallInner + kWallThickness * 0.5f), 4.0f, length * 0.5f},
            {kWallThickness, 8.0f, length}, 0.1f);
    }
}

// Health pick-up places: a lane and a distance along the piece.
void AddHealthPlaces(GameObject& root, MapTheme map, int variant) {
    if (variant == 1) return;
    float lane = kLaneX[static_cast<std::size_t>((variant + 2 * static_cast<int>(map) + 1) % 4)];
    AddHealthPickup(Child(root, "Health Pick-up", {lane, 1.0f, 55.0f}, kTriggerLayer));
}

void AddSpawnAnchors(GameObject& root) {
    // The spawner takes x and y as they are and z as an offset ahead of the car, so the
    // anchors stand on the start line (world z = kStartZ).
    GameObject& holder = Child(root, "Spawn Cars", {0, 0, kStartZ - kFirstPieceStart}, 0);
    auto& anchors = holder.AddComponent<SpawnCars>();
    for (std::size_t i = 0; i < kLaneX.size(); ++i) {
        GameObject& lane =
            Child(holder, "Lane " + std::to_string(i), {kLaneX[i], kSpawnHeight, 0}, 0);
        anchors.pos.emplace_back(lane.transform());
    }
    anchors.boss = Child(holder, "Boss", {0, kSpawnHeight, 0}, 0).transform();
}

void BuildPiece(GameObject& root, MapTheme map, int variant) {
    const PieceLook& look = RoadPieceLook(map, variant);
    bool first = variant < 0;
    root.setLayer(kTriggerLayer);
    if (first) root.transform().setLocalPosition({0, 0, kFirstPieceStart});
    AddSurface(root, look);  // must stay the first child: the streamer measures it
    AddScenery(root, look);
    AddWalls(root, look.length);

    // Removes the whole piece once the car is kRemoveBehind past its end.
    Trigger(root, look.length + kRemoveBehind);
    root.AddComponent<N2Trigger>();
    root.AddComponent<RoadManager>().roadIndex = variant + 1;

    // Asks for the next piece. On appended pieces it lies kAppendLead short of the piece's own
    // start (its volume sits over earlier road); on the first piece just past the start line.
    float ask = first ? kStartZ + 8.0f - kFirstPieceStart : -kAppendLead;
    GameObject& next = Child(root, "Next Trigger", {}, kTriggerLayer);
    Trigger(next, ask);
    auto& trigger = next.AddComponent<NextTrigger>();
    trigger.root = root.transform();

    AddHealthPlaces(root, map, variant);
    if (first) {
        AddSpawnAnchors(root);
        root.AddComponent<MapAtmosphere>().map = map;
    }
}

}  // namespace

std::string RoadPieceName(MapTheme map, int variant) {
    std::string name = "Road_";
    name += kMapNames[static_cast<std::size_t>(map)];
    if (variant < 0) return name + "_Start";
    name += '_';
    name += static_cast<char>('A' + variant);
    return name;
}

void RegisterRoadTemplates(Resources& resources) {
    for (int m = 0; m < kMapCount; ++m) {
        auto map = static_cast<MapTheme>(m);
        for (int v = -1; v < kPieceVariants; ++v)
            resources.RegisterPrefab(RoadPieceName(map, v),
                                     [map, v](GameObject& root) { BuildPiece(root, map, v); });
    }
}

}  // namespace lf::content

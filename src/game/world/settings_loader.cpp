/*
 * Builds the road in two phases. Awake stores the level, copies the matching road set into lr,
 * places its first piece and loads the templates into roadPrefs. After that, each NewRoad call
 * puts one more template beyond the given piece, cycling through roadPrefs with roadIndex. Both
 * phases report the new end of the road to the LevelManager.
 */
#include "game/world/settings_loader.h"

#include <string>

#include "game/world/level_manager.h"
#include "game/world/spawn_cars.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/stats.h"

namespace lf {

SettingsLoader* SettingsLoader::Instante(Engine& engine) {
    return engine.SceneInstance<SettingsLoader>();
}

void SettingsLoader::Awake() {
    const BanditParams& params = BanditParams::Instante(engine());
    level = params.StoredLevel(engine().prefs());
    // Without a set, lr keeps its empty names; stopping here leaves roadPrefs empty, which NewRoad
    // takes as nothing to append.
    if (!ChooseRoadSet()) return;
    PlaceFirstPiece();
    LoadRoadTemplates();
}

bool SettingsLoader::ChooseRoadSet() {
    const BanditParams& params = BanditParams::Instante(engine());
    if (maps.empty()) {
        engine().log().Error("SettingsLoader: the scene has no road sets");
        return false;
    }
    // Must come before Level(level), since a number at or past the count is not a listed level:
    // with 10 levels, 0 to 9 name a map and 10 is a free ride.
    if (level >= params.levelCount()) {
        // FREE RIDE: any map, so each free ride may look different.
        lr = maps[static_cast<std::size_t>(
            engine().random().Range(0, static_cast<int>(maps.size())))];
        return true;
    }
    const BanditParams::Maps wanted = params.Level(level).map;
    // The first match wins if two sets share a map.
    for (const LevelRoads& roads : maps) {
        if (roads.map == wanted) {
            lr = roads;
            return true;
        }
    }
    engine().log().Error(std::string("SettingsLoader: no road set for the map ") +
                         BanditParams::MapName(wanted));
    return false;
}

void SettingsLoader::PlaceFirstPiece() {
    const Prefab* first = engine().resources().LoadPrefab(lr.defaultRoad);
    if (!first) {
        engine().log().Error("SettingsLoader: no road piece named \"" + lr.defaultRoad + "\"");
        return;
    }
    GameObject& piece = engine().Instantiate(*first);
    engine().stats().Add("pieces");
    ReportRoadEnd(piece.transform());
    SpawnCars* anchors = piece.GetComponentInChildren<SpawnCars>(true);
    if (!anchors) {
        engine().log().Error("SettingsLoader: the first road piece \"" + lr.defaultRoad +
                             "\" has no SpawnCars");
        return;
    }
    if (LevelManager* spawner = LevelManager::Instance(engine()))
        spawner->InitPointSpawn(anchors->pos, anchors->boss);
    else
        engine().log().Error("SettingsLoader: the scene has no LevelManager");
}

void SettingsLoader::LoadRoadTemplates() {
    // Sized up front with nulls so that entry i matches lr.roadPrefabs[i] even when a template
    // fails to load.
    roadPrefs.assign(lr.roadPrefabs.size(), nullptr);
    for (std::size_t i = 0; i < lr.roadPrefabs.size(); ++i) {
        roadPrefs[i] = engine().resources().LoadPrefab(lr.roadPrefabs[i]);
        if (!roadPrefs[i])
            engine().log().Error("SettingsLoader: no road piece named \"" + lr.roadPrefabs[i] +
                                 "\"");
    }
}

void SettingsLoader::NewRoad(Transform& root) {
    if (roadPrefs.empty()) return;
    // Steps before use, so the first appended piece is entry 1, not 0: three templates go 1, 2, 0,
    // 1, and a single one wraps to 0 each time.
    ++roadIndex;
    if (roadIndex >= static_cast<int>(roadPrefs.size())) roadIndex = 0;
    const Prefab* next = roadPrefs[static_cast<std::size_t>(roadIndex)];
    if (!next || root.childCount() == 0) return;
    // The first child of every piece is its road mesh, whose length is the step.
    const MeshRenderer* road = root.GetChild(0).gameObject().GetComponent<MeshRenderer>();
    if (!road) return;
    const float length = road->bounds().size().z;
    Vector3 at = root.position();
    // The step uses the length of the piece already placed, not of the new one: a root at z 100
    // with a mesh 60 long puts the next at 155.
    at.z += length - kPieceOverlap;
    GameObject& piece = engine().Instantiate(*next, at, root.rotation());
    engine().stats().Add("pieces");
    ReportRoadEnd(piece.transform());
}

// The spawner gives back vehicles that drive beyond the last piece.
void SettingsLoader::ReportRoadEnd(Transform& root) {
    if (root.childCount() == 0) return;
    const MeshRenderer* road = root.GetChild(0).gameObject().GetComponent<MeshRenderer>();
    LevelManager* spawner = LevelManager::Instance(engine());
    // Reports the mesh's far edge, not the root's position plus a length.
    if (road && spawner) spawner->RoadEndsAt(road->bounds().max().z);
}

}  // namespace lf

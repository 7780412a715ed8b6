// The level scene: the level manager with its pool tags and boss list, the pools, the road
// streamer with one road set per map, the input, the player's spawn point, the chase camera
// and the interface. The map's look arrives with its first road piece.
#include "content/level_scene.h"

#include <cmath>
#include <string>

#include "content/combat_templates.h"
#include "content/level_interface.h"
#include "content/materials.h"
#include "content/music_player.h"
#include "content/names.h"
#include "content/road_layout.h"
#include "content/road_templates.h"
#include "game/ads/ads_play_clock.h"
#include "game/combat/fire_target.h"
#include "game/run/ghost.h"
#include "game/run/score_manager.h"
#include "game/vehicle/camera_follow.h"
#include "game/vehicle/camera_shake.h"
#include "game/vehicle/input_system.h"
#include "game/vehicle/road_framing.h"
#include "game/world/level_manager.h"
#include "game/world/object_pooler.h"
#include "game/world/settings_loader.h"
#include "game/world/spawn_point.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

// Copies made when the level starts, enough for the busiest stretch of road, so that the pools
// do not grow in play (a copy made in play costs heap memory). The figures are the peaks of
// hour-long bot runs ("pool_max" in the run's summary) with a copy or two to spare: wrecks of
// cars pile up when the player keeps killing, buses crowd the later levels.
constexpr int kCarPoolSize = 10;
constexpr int kBusPoolSize = 7;
constexpr int kBanditPoolSize = 5;
constexpr int kCarWreckPoolSize = 12;
constexpr int kBusWreckPoolSize = 7;
constexpr int kBanditWreckPoolSize = 4;
constexpr int kSparkPoolSize = 8;

void AddPool(ObjectPooler& pooler, Resources& res, std::string_view tag, int size) {
    Pool pool;
    pool.prefab = res.LoadPrefab(tag);
    pool.tag = std::string(tag);
    pool.exampleSize = size;
    pooler.pools.push_back(std::move(pool));
}

// Vehicles appear at the edge of the haze rather than popping up in plain view, which also
// leaves the player about three seconds to read a lane pattern; a spawn tick every 20 m keeps
// a free line through the traffic at the player's speed.
constexpr float kDistanceToSpawn = 100;
constexpr float kTimerDistance = 20;

LevelManager& AddLevelManager(Engine& e) {
    auto& manager = e.CreateObject("Level Manager").AddComponent<LevelManager>();
    manager.distanceToSpawn = kDistanceToSpawn;
    manager.timerDistance = kTimerDistance;
    for (std::string_view tag : kTrafficCars) manager.cars.emplace_back(tag);
    for (std::string_view tag : kBuses) manager.bus.emplace_back(tag);
    manager.bandit = std::string(kBandit);
    for (std::string_view boss : kBosses) manager.bosses.push_back(e.resources().LoadPrefab(boss));
    return manager;
}

void AddPools(Engine& e) {
    GameObject& holder = e.CreateObject("Pools");
    auto& pooler = holder.AddComponent<ObjectPooler>();
    pooler.poolTransform = holder.transform();
    Resources& res = e.resources();
    for (std::string_view tag : kTrafficCars) AddPool(pooler, res, tag, kCarPoolSize);
    for (std::string_view tag : kBuses) AddPool(pooler, res, tag, kBusPoolSize);
    AddPool(pooler, res, kBandit, kBanditPoolSize);
    // Every vehicle that can be destroyed in a run leaves its own wreck; a player car's wreck
    // is made at its death, not pooled.
    for (std::string_view tag : kTrafficCars)
        AddPool(pooler, res, WreckName(tag), kCarWreckPoolSize);
    for (std::string_view tag : kBuses) AddPool(pooler, res, WreckName(tag), kBusWreckPoolSize);
    AddPool(pooler, res, WreckName(kBandit), kBanditWreckPoolSize);
    AddPool(pooler, res, kSparks, kSparkPoolSize);
}

// The aim point the stick slides across the road, with a small marker on the tarmac. It
// reaches past the outer lanes but stops short of the walls.
void AddAimPoint(Engine& e) {
    GameObject& aim = e.CreateObject("Fire Target");
    auto& target = aim.AddComponent<FireTarget>();
    target.min = -road::kLaneEdge;
    target.max = road::kLaneEdge;
    target.distance = kAimDistance;
    aim.transform().setPosition({0, 0, road::kStartZ + kAimDistance});
    GameObject& marker = e.CreateObject("Marker", &aim.transform());
    marker.transform().setLocalPosition({0, 0.05f, 0});
    static const auto ring = Mesh::Cylinder(0.9f, 0.04f, 24);
    marker.AddComponent<MeshRenderer>(ring, Materials().aimMarker).castShadows = false;
}

void AddRoadStreamer(Engine& e) {
    auto& loader = e.CreateObject("Road Streamer").AddComponent<SettingsLoader>();
    for (int m = 0; m < kMapCount; ++m) {
        auto map = static_cast<MapTheme>(m);
        SettingsLoader::LevelRoads roads;
        roads.map = static_cast<BanditParams::Maps>(m);
        roads.defaultRoad = RoadPieceName(map, -1);
        for (int v = 0; v < kPieceVariants; ++v) roads.roadPrefabs.push_back(RoadPieceName(map, v));
        loader.maps.push_back(std::move(roads));
    }
}

void AddCameraRig(Engine& e) {
    GameObject& rig = e.CreateObject("Camera Rig");
    auto& follow = rig.AddComponent<CameraFollow>();
    rig.transform().setPosition({0, 0, road::kStartZ + follow.zOffset});
    GameObject& anchor = e.CreateObject("Camera Anchor", &rig.transform());
    anchor.transform().setLocalPosition({0, kCameraHeight, 0});
    // The camera rides on the rig at the anchor; the shake pulls it back there after a jolt.
    GameObject& camera = e.CreateObject("Main Camera", &rig.transform());
    camera.transform().setLocalPosition({0, kCameraHeight, 0});
    camera.transform().setLocalRotation(Quaternion::Euler(kCameraPitch, 0, 0));
    auto& cam = camera.AddComponent<Camera>();
    cam.fieldOfView = kCameraFieldOfView;
    cam.farClipPlane = 500;
    camera.AddComponent<CameraShake>().parent = anchor.transform();
    auto& framing = camera.AddComponent<RoadFraming>();
    framing.fieldOfView = kCameraFieldOfView;
    framing.minWidthOfView = kCameraMinWidthOfView;
}

void AddSpawnPoint(Engine& e) {
    GameObject& at = e.CreateObject("Spawn Point");
    at.transform().setPosition({0, 0.1f, road::kStartZ});
    auto& spawn = at.AddComponent<SpawnPoint>();
    for (std::string_view car : kPlayerCars) spawn.cars.push_back(e.resources().LoadPrefab(car));
}

// FREE RIDE's ghost: the best run's path is recorded here and played back beside the car.
void AddGhost(Engine& e) {
    GameObject& ghost = e.CreateObject("Ghost");
    ghost.AddComponent<GhostTrail>();
    auto& car = ghost.AddComponent<GhostCar>();
    for (std::string_view name : kPlayerCars)
        car.models.push_back(
            e.resources().LoadPrefab(std::string(kGhostPrefix) + std::string(name)));
}

void AddScoreManager(Engine& e, const LevelInterface& ui) {
    auto& score = e.CreateObject("Score Manager").AddComponent<ScoreManager>();
    score.playerHealthSlider = ui.health;
    score.distanceText = ui.distanceText;
    score.currentScoreText = ui.coins;
    score.totalScoreWin = ui.panels.winCoins;
    score.totalScoreLose = ui.panels.loseCoins;
    score.winPanel = ui.panels.win;
    score.losePanel = ui.panels.lose;
    score.winFigures = ui.panels.winFigures;
    score.loseFigures = ui.panels.loseFigures;
    score.doubleCoinsButton = ui.panels.doubleCoins;
    score.bestPanel = ui.panels.best;
    score.bestRecord = ui.panels.bestRecord;
    score.avoid = ui.hint;
    score.deathCause = ui.panels.loseCause;
    // Play in this scene is what spaces the interstitials.
    score.gameObject().AddComponent<AdsPlayClock>();
}

}  // namespace

void BuildLevelScene(Engine& e) {
    e.physics().IgnoreLayerCollision(road::kPlayerLayer, road::kDebrisLayer);
    // The road's triggers (its streaming gates, pick-ups, coins, bomb fuses) wait for the
    // player's car alone: the traffic, the boss and the wrecks pass them unnoticed.
    for (int layer : {road::kVehicleLayer, road::kTruckLayer, road::kDebrisLayer})
        e.physics().IgnoreLayerCollision(road::kTriggerLayer, layer);
    // The manager first: the road streamer and the spawn point register with it as they are
    // created.
    LevelManager& manager = AddLevelManager(e);
    AddPools(e);
    auto& input = e.CreateObject("Input System").AddComponent<InputSystem>();
    input.controllType = ControllType::Keyboard;
    LevelInterface ui = BuildLevelInterface(e, input);
    // The engine's hum: the crash handler silences it when the car is wrecked.
    auto& hum = ui.canvas->AddComponent<AudioSource>();
    hum.clip = e.resources().Load<AudioClip>("engine_hum");
    hum.loop = true;
    hum.playOnAwake = true;
    hum.setVolume(0.35f);
    manager.valueToBoss = ui.valueToBoss;
    manager.valueToWin = ui.valueToWin;
    manager.levelText = ui.levelText;
    manager.kilometers = ui.kilometers;
    AddScoreManager(e, ui);
    AddRoadStreamer(e);
    AddCameraRig(e);
    AddAimPoint(e);
    AddSpawnPoint(e);
    AddGhost(e);
    if (const Prefab* music = e.resources().LoadPrefab(kLevelMusic)) e.Instantiate(*music);
}

}  // namespace lf::content

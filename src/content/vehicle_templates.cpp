// Templates of the player cars, traffic cars, buses, the bandit car and the boss trucks: the
// shared meshes of vehicle_models, one physics outline each, and the game components with the
// values that make them drive.
#include "content/vehicle_templates.h"

#include <array>
#include <string>

#include "content/boss_templates.h"
#include "content/combat_templates.h"
#include "content/materials.h"
#include "content/names.h"
#include "content/road_layout.h"
#include "content/vehicle_models.h"
#include "game/combat/aim_line_look.h"
#include "game/combat/fire_line.h"
#include "game/combat/player_shooting.h"
#include "game/combat/traffic_health.h"
#include "game/run/front_crash.h"
#include "game/vehicle/racer_controller.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_material.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace lf::content {

namespace {

// Car numbers follow kPlayerCars. At the level's time scale of 2 each car is near 30 units per
// second within about four seconds on level 1; later levels scale maxPower and with it the
// cruising speed. The steering angles look small because the car keeps turning while a control
// is held: a quarter-second tap moves it about one lane, and letting go straightens it.
constexpr std::array<Handling, 4> kHandling{{
    {1100, 0.38f, 31.5f, 3.4f, 3.0f},  // Sprinter: light, the quickest to pick up and turn
    {1500, 0.32f, 31.0f, 3.0f, 3.0f},  // Muscle: heavy, a little slower to turn
    {1250, 0.36f, 30.5f, 3.6f, 3.2f},  // Rally: the grippiest and the most agile
    {2000, 0.36f, 30.0f, 2.7f, 3.0f},  // Brute: the tank, slow to turn
}};

// The rear wheels' torque (maxPower) pushes with maxPower / radius each; the body's drag takes
// drag x speed x mass, so the car settles where the two balance. RacerController's own push
// along the body (maxPower / 50 on average) is too small to count.
float MaxPowerFor(const Handling& h, float wheelRadius) {
    return h.cruise * h.drag * h.mass * wheelRadius / 2.0f;
}

constexpr std::array<VehicleModel, 4> kPlayerModels{VehicleModel::Sprinter, VehicleModel::Muscle,
                                                    VehicleModel::Rally, VehicleModel::Brute};

const std::shared_ptr<Material>& PlayerPaint(int car) {
    const WorldMaterials& m = Materials();
    switch (car) {
        case 1:
            return m.paintMuscle;
        case 2:
            return m.paintRally;
        case 3:
            return m.paintBrute;
        default:
            return m.paintSprinter;
    }
}

void SetLayerTag(GameObject& o, int layer, std::string_view tag) {
    o.setLayer(layer);
    o.setTag(tag);
}

GameObject& Child(GameObject& parent, std::string_view name, Vector3 local = {},
                  Quaternion rotation = {}) {
    GameObject& c = parent.engine().CreateObject(name, &parent.transform());
    c.transform().setLocalPosition(local);
    c.transform().setLocalRotation(rotation);
    c.setLayer(parent.layer());
    return c;
}

// The painted shell, the trim and the lamps; returns the shell's renderer.
MeshRenderer& AddLook(GameObject& root, const VehicleLook& look, std::shared_ptr<Material> paint) {
    const WorldMaterials& m = Materials();
    auto& body = Child(root, "Body").AddComponent<MeshRenderer>(look.paint, std::move(paint));
    Child(root, "Trim").AddComponent<MeshRenderer>(look.trim, m.trim);
    auto& lamps = Child(root, "Lamps").AddComponent<MeshRenderer>(look.lamps, m.lamps);
    lamps.castShadows = false;
    return body;
}

// A gunner on the roof; bandits face backwards, towards the player behind them.
constexpr Vector3 kRifleAt{0.18f, 1.08f, 0.3f};     // in the gunner
constexpr Vector3 kMuzzleOnRifle{0, 0.02f, 0.85f};  // in the rifle, which has no turn of its own

GameObject& AddGunner(GameObject& root, Vector3 seat, bool facingBack) {
    Quaternion turn = facingBack ? Quaternion::Euler(0, 180, 0) : Quaternion::identity();
    GameObject& gunner = Child(root, "Gunner", seat, turn);
    gunner.transform().setLocalScale(Vector3::one() * 0.85f);
    gunner.AddComponent<MeshRenderer>(RiflemanMesh(), Materials().trim);
    GameObject& rifle = Child(gunner, "Rifle", kRifleAt);
    rifle.AddComponent<MeshRenderer>(RifleMesh(), Materials().trim);
    Child(rifle, "Muzzle", kMuzzleOnRifle);
    return gunner;
}

// The player's gun fires along a drawn line from the muzzle to the scene's aim point. The line
// hangs off the gunner at the muzzle's resting place, not off the rifle: the recoil tips the
// rifle after the line's end has been set for the frame, and a line that tipped with it would
// end metres above or short of what it hits.
void ArmPlayerGun(GameObject& gunner) {
    PlayerShooting& gun = ArmGunner(gunner, false);
    GameObject& aim = Child(gunner, "Aim Line", kRifleAt + kMuzzleOnRifle);
    auto& line = aim.AddComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.SetPosition(0, Vector3::zero());
    // It ends 55 units ahead, where a thinner or fainter line vanishes on a phone's screen;
    // still narrower than a bandit's line, solid where that one is dashed, in the palette's
    // colour.
    line.startWidth = 0.16f;
    line.endWidth = 0.16f;
    auto& look = aim.AddComponent<AimLineLook>();
    look.line = line;
    look.role = AimLineLook::Role::Player;
    look.startAlpha = 0.9f;
    look.endAlpha = 0.7f;
    auto& fire = aim.AddComponent<FireLine>();
    fire.fireLine = line;
    fire.ps = gun;
    auto& confirm = aim.AddComponent<AudioSource>();
    confirm.clip = gunner.engine().resources().Load<AudioClip>("hit");
    confirm.setVolume(0.55f);
    gun.hitAudio = confirm;
}

// Health, crashes and death of a player car.
void AddCrashHandler(GameObject& root, std::string_view car) {
    auto& crash = root.AddComponent<FrontCrash>();
    crash.crashParticle = std::string(kSparks);
    Resources& res = root.engine().resources();
    crash.deadPrefab = res.LoadPrefab(WreckName(car));
    crash.deadExplosion = res.LoadPrefab(kExplosion);
    auto& sound = root.AddComponent<AudioSource>();
    sound.clip = res.Load<AudioClip>("crash");
    sound.setVolume(0.8f);
    crash.crashSound = sound;
}

BoxCollider& AddBodyCollider(GameObject& o, const VehicleLook& look, float friction) {
    auto& box = o.AddComponent<BoxCollider>();
    box.setCenter(look.bodyCenter);
    box.setSize(look.bodySize);
    box.setFriction(friction);
    return box;
}

// ---------------------------------------------------------------------- player cars

void BuildPlayerCar(GameObject& root, int car) {
    const VehicleLook& look = Look(kPlayerModels[static_cast<std::size_t>(car)]);
    const Handling& h = kHandling[static_cast<std::size_t>(car)];
    SetLayerTag(root, road::kPlayerLayer, kPlayerTag);
    auto& body = root.AddComponent<Rigidbody>();
    body.setMass(h.mass);
    body.setDrag(h.drag);
    // Damps the spin a glancing crash gives the car, so it comes out of it facing ahead.
    body.setAngularDrag(5.0f);
    // The car's only collider: every trigger and contact reaches the car's components once.
    AddBodyCollider(root, look, 0.2f);
    auto& racer = root.AddComponent<RacerController>();
    racer.maxPower = MaxPowerFor(h, look.wheelRadius);
    racer.maxSteer = h.maxSteer;

    AddLook(root, look, PlayerPaint(car));
    // A low centre of mass keeps the car planted when it swerves between lanes.
    racer.COM = Child(root, "COM", {0, look.wheelRadius * 0.8f, 0.1f}).transform();

    static constexpr std::array<const char*, 4> kWheelNames{"Wheel FL", "Wheel FR", "Wheel RL",
                                                            "Wheel RR"};
    constexpr float kTravel = 0.3f;
    for (std::size_t i = 0; i < 4; ++i) {
        Vector3 hub = look.wheelHubs[i];
        GameObject& mount = Child(root, kWheelNames[i], hub + Vector3{0, kTravel * 0.5f, 0});
        auto& wheel = mount.AddComponent<WheelCollider>();
        wheel.setRadius(look.wheelRadius);
        wheel.setSuspensionDistance(kTravel);
        wheel.setSpring(h.mass * 30.0f);
        wheel.setDamper(h.mass * 3.2f);
        wheel.setForwardFriction(h.grip);
        wheel.setSidewaysFriction(h.grip);
        racer.wheel_Colliders.emplace_back(wheel);
        GameObject& shown = Child(root, std::string(kWheelNames[i]) + " Mesh", hub);
        shown.AddComponent<MeshRenderer>(look.wheel, Materials().trim);
        racer.wheel_Transforms.emplace_back(shown.transform());
    }
    ArmPlayerGun(AddGunner(root, look.gunnerSeat, false));
    AddCrashHandler(root, kPlayerCars[static_cast<std::size_t>(car)]);
}

// The FREE RIDE ghost of a player car: its shell, trim and wheels in one pale translucent
// material, nothing else (no body, collider, lamps or gunner).
void BuildGhostCar(GameObject& root, int car) {
    static const std::shared_ptr<Material> ghost = Material::Create(
        "Ghost", {0.55f, 0.88f, 1.0f, 0.38f}, MaterialKind::Lit, BlendMode::Transparent);
    const VehicleLook& look = Look(kPlayerModels[static_cast<std::size_t>(car)]);
    for (const auto& [name, mesh] : {std::pair{"Body", look.paint}, std::pair{"Trim", look.trim}})
        Child(root, name).AddComponent<MeshRenderer>(mesh, ghost).castShadows = false;
    for (std::size_t i = 0; i < 4; ++i)
        Child(root, "Wheel", look.wheelHubs[i])
            .AddComponent<MeshRenderer>(look.wheel, ghost)
            .castShadows = false;
}

// ------------------------------------------------------------------------ traffic

struct TrafficKind {
    std::string_view name;
    VehicleModel model;
    float mass;
    float speed;  // units per second the push settles at (0: parked)
    int health;   // starting health
};

constexpr float kTrafficDrag = 0.5f;

// TrafficCar pushes with moveSpeed x frame time every frame; averaged over the fixed steps
// that is a force of moveSpeed / 50, so the speed settles where drag x speed equals it.
float MoveSpeedFor(float speed, float mass, float drag) {
    return 50.0f * mass * drag * speed;
}

constexpr std::array<TrafficKind, 8> kTraffic{{
    {"Hatch", VehicleModel::Hatch, 1000, 14, 100},
    {"Sedan", VehicleModel::Sedan, 1300, 16, 100},
    {"Taxi", VehicleModel::Taxi, 1300, 17, 100},
    {"Pickup", VehicleModel::Pickup, 1700, 13, 120},
    {"Van", VehicleModel::Van, 2000, 0, 120},  // broken down in its lane
    {"CityBus", VehicleModel::CityBus, 9000, 10, 200},
    {"Coach", VehicleModel::Coach, 11000, 12, 220},
    // A little slower than the player, so a bandit stays ahead long enough to fight.
    {"Bandit", VehicleModel::Bandit, 1500, 25, 100},
}};

// Bandits are handed out 90 to 110 units ahead of the car (the level's spawn distance). A reach
// shorter than that makes a new bandit arrive sweeping its line from side to side, and its aim
// turns towards the car only once the car has closed in. At a reach of 100 most bandits arrived in
// reach with the line straight back down their lane, on a car in that lane from their first frame
// and from inside the haze.
constexpr float kBanditReach = 75;

void BuildTraffic(GameObject& root, const TrafficKind& kind) {
    const VehicleLook& look = Look(kind.model);
    SetLayerTag(root, road::kVehicleLayer, kCarTag);
    auto& body = root.AddComponent<Rigidbody>();
    body.setMass(kind.mass);
    body.setDrag(kTrafficDrag);
    body.setAngularDrag(1.0f);
    // Upright and at its ride height until the first hit frees it, to fall the last centimetres
    // onto the road: it glides above the road instead of resting on it, and the road holds no
    // contacts for it (most of a busy road's). Sideways it stays free, so a swipe pushes it
    // aside instead of throwing the player's car into a spin.
    body.setConstraints(RigidbodyConstraints::FreezeRotation |
                        RigidbodyConstraints::FreezePositionY);
    // The body is a frictionless box; its wheels are drawn, not simulated.
    Vector3 size = look.bodySize;
    auto& box = root.AddComponent<BoxCollider>();
    float top = look.bodyCenter.y + size.y * 0.5f;
    box.setCenter({0, top * 0.5f, 0});
    box.setSize({size.x, top, size.z});
    box.setFriction(0);

    auto& car = root.AddComponent<TrafficCar>();
    car.isActive = kind.speed > 0;
    car.moveSpeed = MoveSpeedFor(kind.speed, kind.mass, kTrafficDrag);

    bool bandit = kind.model == VehicleModel::Bandit;
    MeshRenderer& shell =
        AddLook(root, look, bandit ? Materials().paintBandit : Materials().paintTraffic);
    TrafficHealth& health =
        AddVehicleHealth(root, {0, top + 0.9f, 0}, {0, top - 0.2f, size.z * 0.3f},
                         {0, top * 0.75f, -size.z * 0.5f}, look.paint, bandit);
    health.totalHealth = kind.health;
    health.deadModel = WreckName(kind.name);
    health.bandit = bandit;
    health.tagName = std::string(kind.name);
    if (bandit) {
        PlayerShooting& gun =
            ArmGunner(AddGunner(root, look.gunnerSeat + Vector3{0, 0.1f, 0}, true), true);
        gun.banditLine = AddEnemyAimLine(gun.gameObject());
        gun.range = kBanditReach;
        health.shooter = gun;
    } else {
        root.AddComponent<TrafficMaterial>().mesh = shell;
    }
}

// --------------------------------------------------------------------------- bosses

void BuildBoss(GameObject& root, std::string_view name, VehicleModel model) {
    const VehicleLook& look = Look(model);
    // Bigger than any bus, so the truck reads as the boss from the haze on; everything on it
    // (its colliders, gunner, bar and held bomb) grows with it.
    root.transform().setLocalScale(Vector3::one() * kBossScale);
    // The body collider on the root carries "Car" for the gun; a slightly larger hull on a
    // child, on a layer no ray looks at, carries "Truck" so the crash handler meets it first.
    SetLayerTag(root, road::kVehicleLayer, kCarTag);
    auto& body = root.AddComponent<Rigidbody>();
    body.setMass(8000);
    // Upright, gliding at the traffic's ride height for good.
    body.setConstraints(RigidbodyConstraints::FreezeRotation |
                        RigidbodyConstraints::FreezePositionY);
    auto& box = root.AddComponent<BoxCollider>();
    float top = look.bodyCenter.y + look.bodySize.y * 0.5f;
    box.setCenter({0, top * 0.5f, 0});
    box.setSize({look.bodySize.x, top, look.bodySize.z});
    box.setFriction(0);
    GameObject& hull = Child(root, "Hull");
    SetLayerTag(hull, road::kTruckLayer, kTruckTag);
    auto& shell = hull.AddComponent<BoxCollider>();
    // From the body's underside up, so that it stays as clear of the road as the body.
    shell.setCenter({0, top * 0.5f + 0.05f, 0});
    shell.setSize({look.bodySize.x + 0.3f, top + 0.1f, look.bodySize.z + 0.3f});
    shell.setFriction(0);

    MeshRenderer& paint = AddLook(root, look, Materials().paintBoss);
    ArmBoss(root, name, look, paint, AddGunner(root, look.gunnerSeat, true));
}

}  // namespace

const Handling& PlayerHandling(int carNumber) {
    return kHandling[static_cast<std::size_t>(carNumber) % kHandling.size()];
}

void RegisterVehicleTemplates(Resources& resources) {
    // Wrecks first: the vehicles' templates look theirs up by name.
    for (int car = 0; car < static_cast<int>(kPlayerCars.size()); ++car)
        RegisterWreck(resources, kPlayerCars[static_cast<std::size_t>(car)],
                      kPlayerModels[static_cast<std::size_t>(car)], false);
    for (const TrafficKind& kind : kTraffic) RegisterWreck(resources, kind.name, kind.model, true);
    RegisterEffectTemplates(resources);
    RegisterBossParts(resources);
    for (int car = 0; car < static_cast<int>(kPlayerCars.size()); ++car) {
        const std::string name(kPlayerCars[static_cast<std::size_t>(car)]);
        resources.RegisterPrefab(name, [car](GameObject& root) { BuildPlayerCar(root, car); });
        resources.RegisterPrefab(std::string(kGhostPrefix) + name,
                                 [car](GameObject& root) { BuildGhostCar(root, car); });
    }
    for (const TrafficKind& kind : kTraffic)
        resources.RegisterPrefab(std::string(kind.name),
                                 [&kind](GameObject& root) { BuildTraffic(root, kind); });
    constexpr std::array<VehicleModel, 3> kBossModels{VehicleModel::BossGelic, VehicleModel::BossRR,
                                                      VehicleModel::BossBMW};
    for (std::size_t i = 0; i < kBosses.size(); ++i) {
        VehicleModel model = kBossModels[i];
        std::string_view name = kBosses[i];
        resources.RegisterPrefab(std::string(name),
                                 [name, model](GameObject& root) { BuildBoss(root, name, model); });
    }
}

}  // namespace lf::content

// Wrecks, coins, crash sparks, explosions, health bars, the gun's effects and health pick-ups.
#include "content/combat_templates.h"

#include <vector>

#include "content/blast_effects.h"
#include "content/materials.h"
#include "content/names.h"
#include "content/road_layout.h"
#include "content/timed_removal.h"
#include "content/vehicle_models.h"
#include "game/combat/aim_line_look.h"
#include "game/combat/boss.h"
#include "game/combat/money.h"
#include "game/combat/player_shooting.h"
#include "game/combat/traffic_health.h"
#include "game/run/front_crash.h"
#include "game/run/score_animation.h"
#include "game/world/destroed_object.h"
#include "game/world/return_in_pool.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/time.h"

namespace lf::content {

namespace {

using road::kDebrisLayer;
// A wreck and its coin stay this long (game time): the player, coming from behind, reaches a
// coin well before it goes.
constexpr float kWreckSeconds = 12;
constexpr float kSparkSeconds = 1;
constexpr float kExplosionSeconds = 4;
constexpr float kCoinRise = 2.5f;  // units per game second, once collected

// Turns its object about y, a coin catching the light.
class Spin final : public Component {
  public:
    float degreesPerSecond = 180;
    void Update() override {
        transform().Rotate({0, degreesPerSecond * engine().time().deltaTime(), 0});
    }
};

// A hit shows on the vehicle it lands on: a spray of hot bits off its tail and a white flash
// over its body, each time its health drops (a shot landing, a ram), so a hit reads where the
// health bar alone is too small to see at a distance. A rise in health is the copy re-armed
// from its pool.
class HitFeedback final : public Component {
  public:
    Ref<TrafficHealth> health;  // one of the two
    Ref<Boss> boss;
    Ref<ParticleSystem> sparks;
    Ref<GameObject> flash;
    int perHit = 8;
    float flashSeconds = 0.07f;  // game time

    void OnEnable() override {
        seen_ = Current();
        flashLeft_ = 0;
        if (GameObject* f = flash.get()) f->SetActive(false);
    }

    void LateUpdate() override {
        const int now = Current();
        // A copy armed for its level starts at its full health, never below it after a hit.
        if (now < seen_ && now < Full()) {
            if (ParticleSystem* s = sparks.get()) s->Emit(perHit);
            flashLeft_ = flashSeconds;
            if (GameObject* f = flash.get()) f->SetActive(true);
        } else if (flashLeft_ > 0) {
            flashLeft_ -= engine().time().deltaTime();
            if (flashLeft_ <= 0)
                if (GameObject* f = flash.get()) f->SetActive(false);
        }
        seen_ = now;
    }

  private:
    int Current() const {
        if (const TrafficHealth* h = health.get()) return h->totalHealth;
        if (const Boss* b = boss.get()) return b->totalHealth;
        return 0;
    }
    int Full() const {
        if (const TrafficHealth* h = health.get()) return h->offHP;
        if (const Boss* b = boss.get()) return b->offHP;
        return 0;
    }
    int seen_ = 0;
    float flashLeft_ = 0;
};

GameObject& Child(GameObject& parent, std::string_view name, Vector3 local = {}, int layer = 0) {
    GameObject& c = parent.engine().CreateObject(name, &parent.transform());
    c.transform().setLocalPosition(local);
    c.setLayer(layer);
    return c;
}

AudioSource& Sound(GameObject& o, std::string_view clip, float volume = 1) {
    auto& source = o.AddComponent<AudioSource>();
    source.clip = o.engine().resources().Load<AudioClip>(clip);
    source.setVolume(volume);
    return source;
}

std::shared_ptr<const Mesh> ChunkMesh() {
    static const auto mesh = Mesh::BevelBox({0.5f, 0.3f, 0.6f}, 0.08f, {60, 56, 54, 255});
    return mesh;
}

std::shared_ptr<const Mesh> CoinMesh() {
    static const auto mesh = Mesh::Cylinder(0.55f, 0.14f, 24, {255, 255, 255, 255});
    return mesh;
}

// A loose piece: light enough that the destruction's push throws it, and that the player's car
// shoves it aside. Even knocked on by the traffic it moves too little in a step to pass
// through the deep road or a wall, so it is not swept.
Rigidbody& Piece(GameObject& o, float mass, Vector3 size) {
    auto& body = o.AddComponent<Rigidbody>();
    body.setMass(mass);
    body.setCollisionDetectionMode(CollisionDetectionMode::Discrete);
    body.setDrag(0.3f);
    body.setAngularDrag(0.5f);
    auto& box = o.AddComponent<BoxCollider>();
    box.setSize(size);
    box.setCenter({0, size.y * 0.5f, 0});
    box.setFriction(0.8f);
    return body;
}

// The coin: its trigger and Money on one object, the visible coin its first child, the value
// text and its rise beside it.
GameObject& AddCoin(GameObject& wreck) {
    GameObject& coin = Child(wreck, "Coin", {0, 1.3f, 0}, road::kTriggerLayer);
    GameObject& shown = Child(coin, "Shown", {}, road::kTriggerLayer);
    GameObject& face = Child(shown, "Face", {}, road::kTriggerLayer);
    face.transform().setLocalRotation(Quaternion::Euler(90, 0, 0));
    face.AddComponent<MeshRenderer>(CoinMesh(), Materials().coin).castShadows = false;
    shown.AddComponent<Spin>();
    GameObject& amount = Child(coin, "Amount", {0, 1.1f, 0}, road::kTriggerLayer);
    auto& text = amount.AddComponent<TextMesh>();
    text.characterSize = 0.9f;
    text.color = {1.0f, 0.86f, 0.25f, 1};
    amount.AddComponent<ScoreAnimation>().value = kCoinRise;
    auto& trigger = coin.AddComponent<SphereCollider>();
    trigger.setRadius(1.6f);
    trigger.setIsTrigger(true);
    auto& money = coin.AddComponent<Money>();
    money.source = Sound(coin, "coin", 0.8f);
    return coin;
}

// Flames licking off a fresh wreck, dying down over a few seconds: a wreck reads as burning
// metal, not as a dark car.
void AddFlames(GameObject& at, float size) {
    auto& fire = at.AddComponent<ParticleSystem>(ParticlePreset::Smoke);
    fire.looping = false;
    fire.duration = 4.0f;
    fire.emission().rateOverTime = 22;
    fire.startLifetime = {0.35f, 0.7f};
    fire.startSpeed = {1.5f, 3.0f};
    fire.startSize = {0.45f * size, 0.8f * size};
    fire.startColor = {1.0f, 0.6f, 0.15f, 0.95f};
    fire.endColor = {0.9f, 0.2f, 0.05f, 0.0f};
    fire.endSizeScale = 0.4f;
    fire.gravity = -3;
    fire.shapeRadius = 0.45f * size;
    fire.blend = BlendMode::Additive;
    fire.maxParticles = 30;
}

// The blast of a traffic car's, bus's or bandit's destruction; a player car's wreck has none
// (its explosion is a template of its own).
const BlastSize* BlastFor(VehicleModel model, bool coin) {
    if (!coin) return nullptr;
    if (model == VehicleModel::Bandit) return &kBanditBlast;
    if (model == VehicleModel::CityBus || model == VehicleModel::Coach) return &kBusBlast;
    return &kCarBlast;
}

void BuildWreck(GameObject& root, VehicleModel model, bool coin, std::string_view pool) {
    const VehicleLook& look = Look(model);
    const WorldMaterials& m = Materials();
    GameObject& body = Child(root, "Body", {}, kDebrisLayer);
    Vector3 size = look.bodySize;
    const float top = look.bodyCenter.y + size.y * 0.5f;
    // A little inside the vehicle's own outline: a car rammed to pieces was touching the
    // player's, and a wreck made overlapping it would throw it into the air.
    Rigidbody& rg = Piece(body, 25 + size.z * 6, {size.x * 0.8f, top * 0.9f, size.z * 0.85f});
    body.AddComponent<MeshRenderer>(look.paint, m.charred);
    Child(body, "Trim", {}, kDebrisLayer).AddComponent<MeshRenderer>(look.trim, m.charred);
    GameObject& smoke = Child(body, "Smoke", {0, top, 0}, kDebrisLayer);
    smoke.transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
    smoke.AddComponent<ParticleSystem>(ParticlePreset::Smoke);
    const BlastSize* blast = BlastFor(model, coin);
    if (blast) {
        GameObject& flames = Child(body, "Flames", {0, top * 0.8f, 0}, kDebrisLayer);
        flames.transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
        AddFlames(flames, blast->radius * 0.5f);
    }
    // Loose chunks that the blast throws onwards, made clear above the roof.
    const Vector3 chunks[] = {{-0.4f, top + 0.25f, size.z * 0.25f},
                              {0.4f, top + 0.25f, -size.z * 0.2f},
                              {0, top + 0.65f, 0}};
    for (Vector3 at : chunks) {
        GameObject& chunk = Child(root, "Chunk", at, kDebrisLayer);
        Piece(chunk, 4, {0.5f, 0.3f, 0.6f});
        chunk.AddComponent<MeshRenderer>(ChunkMesh(), m.charred);
    }
    auto& wreck = root.AddComponent<DestroedObject>();
    wreck.rg = rg;
    if (coin) wreck.money = AddCoin(root).transform().GetChild(0).gameObject();
    auto& back = root.AddComponent<ReturnInPool>();
    back.timer = kWreckSeconds;
    back.tagName = pool;
    if (blast) AddBlast(root, *blast);
}

void BuildSparks(GameObject& root) {
    root.AddComponent<ParticleSystem>(ParticlePreset::Sparks);
    auto& back = root.AddComponent<ReturnInPool>();
    back.timer = kSparkSeconds;
    back.tagName = kSparks;
}

void BuildExplosion(GameObject& root) {
    root.AddComponent<ParticleSystem>(ParticlePreset::Explosion);
    GameObject& smoke = Child(root, "Smoke", {0, 0.5f, 0});
    smoke.transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
    smoke.AddComponent<ParticleSystem>(ParticlePreset::Smoke);
    Sound(root, "explosion").playOnAwake = true;
    root.AddComponent<TimedRemoval>().seconds = kExplosionSeconds;
}

}  // namespace

std::string WreckName(std::string_view vehicle) {
    std::string name(kWreckPrefix);
    name += vehicle;
    return name;
}

void RegisterWreck(Resources& res, std::string_view vehicle, VehicleModel model, bool coin) {
    std::string name = WreckName(vehicle);
    res.RegisterPrefab(
        name, [model, coin, name](GameObject& root) { BuildWreck(root, model, coin, name); });
}

void RegisterEffectTemplates(Resources& res) {
    RegisterBlastMeshes();
    res.RegisterPrefab(std::string(kSparks), BuildSparks);
    res.RegisterPrefab(std::string(kExplosion), BuildExplosion);
}

HealthBar AddHealthBar(GameObject& root, Vector3 barAt, Vector3 smokeAt, float size) {
    const WorldMaterials& m = Materials();
    // Local z across the road: the bar's length is its z-scale.
    GameObject& holder = Child(root, "Health Bar", barAt, root.layer());
    holder.transform().setLocalRotation(Quaternion::Euler(0, 90, 0));
    holder.transform().setLocalScale(Vector3::one() * size);
    static const auto backing = Mesh::Box({0.16f, 0.2f, 2.2f});
    static const auto bar = Mesh::Box({0.2f, 0.14f, 0.04f});
    auto& back = holder.AddComponent<MeshRenderer>(backing, m.barBacking);
    back.castShadows = false;
    GameObject& fill = Child(holder, "Fill", {}, root.layer());
    auto& shown = fill.AddComponent<MeshRenderer>(bar, m.healthBar);
    shown.castShadows = false;
    GameObject& smoke = Child(root, "Damage Smoke", smokeAt, root.layer());
    smoke.transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
    auto& plume = smoke.AddComponent<ParticleSystem>(ParticlePreset::Smoke);
    return {&shown, &plume, &holder};
}

GameObject& AddHitFlash(GameObject& root, std::shared_ptr<const Mesh> body) {
    GameObject& flash = Child(root, "Hit Flash", {}, root.layer());
    flash.transform().setLocalScale({1.05f, 1.04f, 1.03f});
    flash.AddComponent<MeshRenderer>(std::move(body), Materials().hitFlash).castShadows = false;
    flash.SetActive(false);
    return flash;
}

void AddHitFeedback(GameObject& root, TrafficHealth* health, Boss* boss, Vector3 hitAt,
                    std::shared_ptr<const Mesh> body) {
    // Backwards and up from the tail, towards the player's gun behind.
    GameObject& at = Child(root, "Hit Sparks", hitAt, root.layer());
    at.transform().setLocalRotation(Quaternion::Euler(-35, 180, 0));
    auto& spray = at.AddComponent<ParticleSystem>(ParticlePreset::Sparks);
    spray.playOnAwake = false;
    spray.simulationSpace = ParticleSpace::Local;
    // Larger and shorter-lived than a crash's sparks: the fight is 40 to 60 units away.
    spray.startSize = {0.35f, 0.6f};
    spray.startLifetime = {0.15f, 0.3f};
    spray.startSpeed = {3.0f, 6.0f};
    spray.maxParticles = 24;
    auto& show = root.AddComponent<HitFeedback>();
    show.health = health;
    show.boss = boss;
    show.sparks = spray;
    show.flash = AddHitFlash(root, std::move(body));
}

TrafficHealth& AddVehicleHealth(GameObject& root, Vector3 barAt, Vector3 smokeAt, Vector3 hitAt,
                                std::shared_ptr<const Mesh> body, bool bandit) {
    const HealthBar bar = AddHealthBar(root, barAt, smokeAt);
    auto& health = root.AddComponent<TrafficHealth>();
    health.healthColor = bar.fill;
    health.damageParticle = bar.smoke;
    health.healthBar = bar.holder;
    health.barAfterFirstHit = !bandit;
    AddHitFeedback(root, &health, nullptr, hitAt, std::move(body));
    return health;
}

GunParts ArmRifleman(GameObject& gunner, float volume) {
    Transform* muzzleAt = gunner.transform().Find("Rifle/Muzzle");
    GameObject& muzzle = muzzleAt->gameObject();
    auto& flash = muzzle.AddComponent<ParticleSystem>(ParticlePreset::MuzzleFlash);
    flash.playOnAwake = false;
    AudioSource& sound = Sound(muzzle, "gunshot", volume);
    auto& rifleman = gunner.AddComponent<Animator>();
    rifleman.AddParameter("shoot");
    Animator::Pose recoil;
    recoil.parameter = "shoot";
    recoil.childPath = "Rifle";
    recoil.positionOffset = {0, 0.02f, -0.12f};
    recoil.eulerOffset = {-6, 0, 0};
    recoil.blendTime = 0.03f;
    rifleman.AddPose(recoil);
    return {&muzzle, &rifleman, &flash, &sound};
}

PlayerShooting& ArmGunner(GameObject& gunner, bool bandit) {
    const GunParts parts = ArmRifleman(gunner, bandit ? 0.5f : 0.6f);
    auto& gun = parts.muzzle->AddComponent<PlayerShooting>();
    gun.bandit = bandit;
    gun.rifleman = parts.rifleman;
    return gun;
}

LineRenderer& AddEnemyAimLine(GameObject& muzzle) {
    GameObject& aim = Child(muzzle, "Enemy Aim Line", {}, muzzle.layer());
    auto& line = aim.AddComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.SetPosition(0, Vector3::zero());
    line.SetPosition(1, Vector3::forward());
    // Wide at the far end too: the line reaches the car from 40 to 75 units ahead. Dashed, in
    // the palette's colour.
    line.startWidth = 0.3f;
    line.endWidth = 0.3f;
    auto& look = aim.AddComponent<AimLineLook>();
    look.line = line;
    look.role = AimLineLook::Role::Enemy;
    look.startAlpha = 1.0f;
    look.endAlpha = 0.9f;
    return line;
}

void AddHealthPickup(GameObject& place) {
    static const auto box = Mesh::BevelBox({1.1f, 1.1f, 1.1f}, 0.18f, {255, 255, 255, 255});
    static const auto cross = [] {
        MeshBuilder b;
        const auto bar = Mesh::Box({0.8f, 0.26f, 0.06f});
        for (float z : {-0.58f, 0.58f}) {
            b.Add(*bar, {0, 0, z}, {}, {250, 250, 250, 255});
            b.Add(*bar, {0, 0, z}, Quaternion::Euler(0, 0, 90), {250, 250, 250, 255});
        }
        return b.Build("Pick-up Cross");
    }();
    GameObject& shown = Child(place, "Shown", {}, place.layer());
    shown.AddComponent<MeshRenderer>(box, Materials().pickup);
    Child(shown, "Cross", {}, place.layer())
        .AddComponent<MeshRenderer>(cross, Materials().lamps)
        .castShadows = false;
    shown.AddComponent<Spin>().degreesPerSecond = 90;
    auto& trigger = place.AddComponent<SphereCollider>();
    trigger.setRadius(1.5f);
    trigger.setIsTrigger(true);
    place.AddComponent<HealthTrigger>();
}

}  // namespace lf::content

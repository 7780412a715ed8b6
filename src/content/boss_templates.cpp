// Bombs, the held bomb, the boss wrecks and the Boss component on each truck.
#include "content/boss_templates.h"

#include <array>
#include <memory>
#include <vector>

#include "content/blast_effects.h"
#include "content/boss_textures.h"
#include "content/combat_templates.h"
#include "content/materials.h"
#include "content/names.h"
#include "content/road_layout.h"
#include "content/timed_removal.h"
#include "content/vehicle_models.h"
#include "game/combat/bomb.h"
#include "game/combat/bomb_tick.h"
#include "game/combat/boss.h"
#include "game/run/score_animation.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace lf::content {

namespace {

// Health before the level's hpBossChange: about 75 hits of the first car's gun, ten seconds of
// steady fire at the level's pace.
constexpr int kBossHealth = 1500;
constexpr float kBombRadius = 0.6f;
// The fuse goes off this far from the bomb's centre: a car in a lane beside a bomb dropped on the
// line between two lanes is caught, one in the next lane but one is not.
constexpr float kFuseRadius = 1.3f;
constexpr float kWreckSeconds = 10;
constexpr float kRewardRise = 2.0f;  // units per game second

GameObject& Child(GameObject& parent, std::string_view name, Vector3 local = {}, int layer = -1) {
    GameObject& c = parent.engine().CreateObject(name, &parent.transform());
    c.transform().setLocalPosition(local);
    c.setLayer(layer < 0 ? parent.layer() : layer);
    return c;
}

// The red that blinks on every bomb, held or dropped: one shared material, so they blink in step.
const std::shared_ptr<Material>& BlinkMaterial() {
    static const auto m =
        Material::Create("Bomb Blink", {1, 0, 0, 1}, MaterialKind::Unlit, BlendMode::Transparent);
    return m;
}

const std::shared_ptr<Material>& BombShell() {
    static const auto m = [] {
        auto shell = Material::Create("Bomb Shell", {0.08f, 0.08f, 0.09f});
        shell->setGlossiness(0.8f);
        return shell;
    }();
    return m;
}

std::shared_ptr<const Mesh> BombMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.Add(*Mesh::Sphere(kBombRadius, 14));
        b.Add(*Mesh::Cylinder(0.12f, 0.22f, 8), {0, kBombRadius + 0.05f, 0}, {},
              {150, 150, 150, 255});
        return b.Build("Bomb");
    }();
    return mesh;
}

const std::shared_ptr<const Mesh>& BlinkCap() {
    static const std::shared_ptr<const Mesh> cap = Mesh::Sphere(0.26f, 8);
    return cap;
}

const std::shared_ptr<const Mesh>& DangerRing() {
    static const std::shared_ptr<const Mesh> ring = Mesh::Cylinder(kFuseRadius, 0.03f, 28);
    return ring;
}

// The blinking parts: a light on the bomb's cap and a warning disc under it as wide as its fuse.
void AddBlink(GameObject& bomb, bool disc) {
    GameObject& blink = Child(bomb, "Blink");
    blink.transform().setLocalPosition({0, kBombRadius + 0.2f, 0});
    auto& light = blink.AddComponent<MeshRenderer>(BlinkCap(), BlinkMaterial());
    light.castShadows = false;
    blink.AddComponent<BombTick>();
    if (!disc) return;
    GameObject& zone = Child(bomb, "Danger Zone", {0, -kBombRadius + 0.04f, 0});
    zone.AddComponent<MeshRenderer>(DangerRing(), BlinkMaterial()).castShadows = false;
}

void BuildBomb(GameObject& root) {
    root.setLayer(road::kDebrisLayer);  // falls onto the road; the player's car passes through
    auto& body = root.AddComponent<Rigidbody>();
    body.setMass(30);
    body.setConstraints(RigidbodyConstraints::FreezeRotation |
                        RigidbodyConstraints::FreezePositionX |
                        RigidbodyConstraints::FreezePositionZ);
    auto& solid = root.AddComponent<SphereCollider>();
    solid.setRadius(kBombRadius);
    root.AddComponent<MeshRenderer>(BombMesh(), BombShell());
    AddBlink(root, true);
    GameObject& fuse = Child(root, "Fuse", {}, road::kTriggerLayer);
    auto& trigger = fuse.AddComponent<SphereCollider>();
    trigger.setRadius(kFuseRadius);
    trigger.setIsTrigger(true);
    root.AddComponent<Bomb>().damageParticle = root.engine().resources().LoadPrefab(kExplosion);
}

// The wreck's loose plates and chunks, made when the templates are registered: a wreck itself is
// made in play.
const std::shared_ptr<const Mesh>& WreckPlate() {
    static const std::shared_ptr<const Mesh> plate =
        Mesh::BevelBox({1.2f, 0.2f, 1.6f}, 0.05f, {70, 64, 60, 255});
    return plate;
}
const std::shared_ptr<const Mesh>& WreckChunk() {
    static const std::shared_ptr<const Mesh> chunk =
        Mesh::BevelBox({0.7f, 0.5f, 0.8f}, 0.08f, {60, 56, 54, 255});
    return chunk;
}

// Charred pieces of the truck that the blast throws up and onwards, smoke and fire, and the
// reward rising over them.
void BuildBossWreck(GameObject& root, VehicleModel model) {
    const VehicleLook& look = Look(model);
    const WorldMaterials& m = Materials();
    root.setLayer(road::kDebrisLayer);
    root.transform().setLocalScale(Vector3::one() * kBossScale);  // as big as the truck was
    const Vector3 size = look.bodySize;
    const float top = look.bodyCenter.y + size.y * 0.5f;
    auto piece = [&](std::string_view name, Vector3 at, Vector3 box, float mass,
                     std::shared_ptr<const Mesh> mesh) -> GameObject& {
        GameObject& p = Child(root, name, at);
        auto& body = p.AddComponent<Rigidbody>();
        body.setMass(mass);
        body.setCollisionDetectionMode(CollisionDetectionMode::Discrete);  // as a wreck's pieces
        body.setDrag(0.2f);
        body.setAngularDrag(0.4f);
        auto& collider = p.AddComponent<BoxCollider>();
        collider.setSize(box);
        collider.setCenter({0, box.y * 0.5f, 0});
        p.AddComponent<MeshRenderer>(std::move(mesh), m.charred);
        return p;
    };
    // Light pieces: the blast's push (500 up, 1000 onwards, over one step) throws them clear.
    GameObject& chassis =
        piece("Chassis", {}, {size.x * 0.8f, top * 0.6f, size.z * 0.85f}, 8, look.paint);
    Child(chassis, "Trim").AddComponent<MeshRenderer>(look.trim, m.charred);
    GameObject& fire = Child(chassis, "Fire", {0, top, 0});
    fire.transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
    fire.AddComponent<ParticleSystem>(ParticlePreset::Smoke);
    const std::array<Vector3, 4> loose{{{-0.8f, top + 0.4f, 1.5f},
                                        {0.8f, top + 0.4f, -1.2f},
                                        {0, top + 1.0f, 0},
                                        {0.3f, top + 0.5f, -2.6f}}};
    for (std::size_t i = 0; i < loose.size(); ++i)
        piece("Piece", loose[i], i % 2 ? Vector3{0.7f, 0.5f, 0.8f} : Vector3{1.2f, 0.2f, 1.6f}, 2,
              i % 2 ? WreckChunk() : WreckPlate());
    GameObject& blast = Child(root, "Blast", {0, 1, 0});
    blast.AddComponent<ParticleSystem>(ParticlePreset::Explosion);
    GameObject& reward = Child(root, "Reward", {0, top + 2.2f, 0});
    auto& text = reward.AddComponent<TextMesh>();
    text.characterSize = 1.6f;
    text.color = {1.0f, 0.86f, 0.25f, 1};
    reward.AddComponent<ScoreAnimation>().value = kRewardRise;
    root.AddComponent<TimedRemoval>().seconds = kWreckSeconds;
    AddBlast(root, kBossBlast);  // the level's biggest
}

// Each truck wears its own three paint jobs.
using Textures = std::array<std::string_view, 3>;
const Textures& TexturesOf(std::string_view name) {
    static constexpr Textures kFirst{"Camo", "Digital", "Rust"};
    static constexpr Textures kSecond{"Hazard", "Flames", "Rust"};
    static constexpr Textures kThird{"Tiger", "Flames", "Camo"};
    if (name == kBosses[0]) return kFirst;
    if (name == kBosses[1]) return kSecond;
    return kThird;
}

}  // namespace

void RegisterBossParts(Resources& res) {
    RegisterBossTextures(res);
    // What bosses, bombs and wrecks share is made now: they themselves are made in play.
    BlinkMaterial();
    BombShell();
    BombMesh();
    BlinkCap();
    DangerRing();
    WreckPlate();
    WreckChunk();
    res.RegisterPrefab(std::string(kBombTemplate), BuildBomb);
    constexpr std::array<VehicleModel, 3> kModels{VehicleModel::BossGelic, VehicleModel::BossRR,
                                                  VehicleModel::BossBMW};
    for (std::size_t i = 0; i < kBosses.size(); ++i) {
        const VehicleModel model = kModels[i];
        res.RegisterPrefab(WreckName(kBosses[i]),
                           [model](GameObject& root) { BuildBossWreck(root, model); });
    }
}

void ArmBoss(GameObject& root, std::string_view name, const VehicleLook& look, MeshRenderer& paint,
             GameObject& gunner) {
    Resources& res = root.engine().resources();
    const float top = look.bodyCenter.y + look.bodySize.y * 0.5f;
    auto& boss = root.AddComponent<Boss>();
    boss.totalHealth = kBossHealth;
    boss.carMaterial.emplace_back(paint);
    const Textures& textures = TexturesOf(name);
    boss.textureString.assign(textures.begin(), textures.end());
    const HealthBar bar =
        AddHealthBar(root, {0, top + 1.4f, 0}, {0, top - 0.3f, look.bodySize.z * 0.3f}, 1.7f);
    boss.healthColor = bar.fill;
    boss.damageParticle = bar.smoke;
    AddHitFeedback(root, nullptr, &boss, {0, top * 0.8f, -look.bodySize.z * 0.5f}, look.paint);
    // A boss is made in play: its wreck's name is built in place.
    FixedText<63> wreck(kWreckPrefix);
    wreck.Append(name);
    boss.deadModel = res.LoadPrefab(wreck);
    boss.bombPrefab = res.LoadPrefab(kBombTemplate);
    const GunParts gun = ArmRifleman(gunner, 0.7f);
    boss.rifleman = gun.rifleman;
    boss.gunParticles = gun.flash;
    boss.gunAudio = gun.sound;
    boss.fireLine = AddEnemyAimLine(*gun.muzzle);
    // Hung off the tailgate, clear of the truck's hull, so a drop falls straight to the road.
    GameObject& held =
        Child(root, "Held Bomb", {0, look.bodyCenter.y + 0.6f, -look.bodySize.z * 0.5f - 1.1f},
              road::kDebrisLayer);
    held.AddComponent<MeshRenderer>(BombMesh(), BombShell());
    AddBlink(held, false);
    held.SetActive(false);
    boss.bombTick = held;
}

}  // namespace lf::content

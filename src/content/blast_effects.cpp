#include "content/blast_effects.h"

#include <algorithm>
#include <cmath>

#include "content/materials.h"
#include "game/vehicle/camera_shake.h"
#include "game/world/object_pooler.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/time.h"

namespace lf::content {

namespace {

constexpr float kRingSeconds = 0.45f;  // game time for the ring to reach its edge
constexpr float kKickDistance = 25;    // a blast this close kicks at its full size

// Plays the blast once each time its wreck shows up in play: the sound, the camera's kick
// (smaller with distance, and never cutting a bigger rattle short) and the ring's sweep. The
// particles play by themselves as the wreck is shown.
class WreckBlast final : public Component {
  public:
    BlastSize size;
    Ref<AudioSource> sound;
    Ref<Transform> ring;

    Ref<ParticleSystem> flash;
    float flashAlpha = 0.9f;

    void OnEnable() override {
        // Reduce motion: the white-hot flash at the blast's heart is a third as bright.
        if (ParticleSystem* f = flash.get())
            f->startColor.a = engine().graphics().reduceMotion() ? flashAlpha / 3 : flashAlpha;
        // A pooled copy is shown once when its pool is filled, before it is handed out.
        if (size.pooled) {
            const auto* member = GetComponent<PooledObject>();
            if (!member || member->handOuts() == 0) return;
        }
        pending_ = true;
        age_ = 0;
        if (Transform* r = ring.get()) r->gameObject().SetActive(true);
        SetRing(0);
    }

    void LateUpdate() override {
        if (pending_) {
            pending_ = false;  // positioned by now: a pool places its copy after showing it
            if (AudioSource* s = sound.get()) s->Play();
            Kick();
        }
        Transform* r = ring.get();
        if (!r || !r->gameObject().activeSelf()) return;
        age_ += engine().time().deltaTime();
        if (age_ >= kRingSeconds)
            r->gameObject().SetActive(false);
        else
            SetRing(age_ / kRingSeconds);
    }

  private:
    // Fast out, slowing as it goes, as a pressure wave looks.
    void SetRing(float t) {
        if (Transform* r = ring.get()) {
            const float reach = 0.3f + size.radius * 2.4f * (1 - (1 - t) * (1 - t));
            r->setLocalScale({reach, 1, reach});
        }
    }

    void Kick() {
        if (!shake_) shake_ = engine().FindObjectOfType<CameraShake>();
        CameraShake* camera = shake_.get();
        if (!camera) return;
        const float distance =
            (camera->transform().position() - transform().position()).magnitude();
        const float share = std::clamp(kKickDistance / std::max(distance, 1.0f), 0.3f, 1.0f);
        const float lift = size.kick * 0.5f * share;
        const float roll = size.kick * 2.5f * share;
        if (std::fabs(camera->ShakeY) < lift) camera->setShakeY(lift);
        if (std::fabs(camera->rotateZ) < roll) camera->setShakeR(roll);
    }

    bool pending_ = false;
    float age_ = kRingSeconds;
    Ref<CameraShake> shake_;
};

GameObject& Child(GameObject& parent, std::string_view name, Vector3 local = {}) {
    GameObject& c = parent.engine().CreateObject(name, &parent.transform());
    c.transform().setLocalPosition(local);
    c.setLayer(parent.layer());
    return c;
}

// A flat ring a unit across at scale 1, lying on the road.
const std::shared_ptr<const Mesh>& RingMesh() {
    static const std::shared_ptr<const Mesh> ring = [] {
        constexpr int kSegments = 40;
        constexpr float kOuter = 0.5f, kInner = 0.42f;
        std::vector<Vertex> v;
        std::vector<std::uint32_t> idx;
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
            const float c = Mathf::Cos(a), s = Mathf::Sin(a);
            v.push_back({{c * kOuter, 0, s * kOuter}, {0, 1, 0}, {0, 0}, {255, 255, 255, 255}});
            v.push_back({{c * kInner, 0, s * kInner}, {0, 1, 0}, {0, 1}, {255, 255, 255, 0}});
        }
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            const std::uint32_t o = i * 2;
            for (std::uint32_t k : {o, o + 1, o + 2, o + 1, o + 3, o + 2}) idx.push_back(k);
        }
        auto mesh = std::make_shared<Mesh>(std::move(v), std::move(idx));
        mesh->setName("Shock Ring");
        return std::shared_ptr<const Mesh>(mesh);
    }();
    return ring;
}

}  // namespace

void AddBlast(GameObject& wreck, const BlastSize& size) {
    const float r = size.radius;
    // The fireball: the preset's burst, as big as the vehicle.
    GameObject& fire = Child(wreck, "Fireball", {0, r * 0.45f, 0});
    auto& ball = fire.AddComponent<ParticleSystem>(ParticlePreset::Explosion);
    ball.startSize = {0.55f * r, 1.0f * r};
    ball.startSpeed = {1.5f * r, 3.5f * r};
    ball.shapeRadius = 0.35f * r;
    ball.startLifetime = {0.3f, 0.65f};
    ball.startColor = {1.0f, 0.45f, 0.1f, 0.8f};
    ball.endColor = {0.7f, 0.12f, 0.02f, 0.0f};
    ball.endSizeScale = 1.6f;
    ball.blend = BlendMode::Additive;  // many of them together burn yellow at the heart
    // The smoke the fire leaves: dark, rising, outliving it.
    GameObject& cloud = Child(wreck, "Smoke Burst", {0, r * 0.6f, 0});
    auto& smoke = cloud.AddComponent<ParticleSystem>(ParticlePreset::Explosion);
    smoke.emission().bursts.clear();
    smoke.emission().bursts.push_back({0.08f, 14});
    smoke.startLifetime = {0.9f, 1.6f};
    smoke.startSpeed = {0.8f * r, 1.8f * r};
    smoke.startSize = {0.6f * r, 1.0f * r};
    smoke.startColor = {0.16f, 0.14f, 0.13f, 0.85f};
    smoke.endColor = {0.35f, 0.33f, 0.32f, 0.0f};
    smoke.shapeRadius = 0.3f * r;
    // A flash at its heart, white-hot and gone in a blink.
    GameObject& core = Child(wreck, "Flash", {0, r * 0.5f, 0});
    auto& flash = core.AddComponent<ParticleSystem>(ParticlePreset::MuzzleFlash);
    flash.simulationSpace = ParticleSpace::World;
    flash.coneAngle = 180;
    flash.startSize = {1.1f * r, 1.6f * r};
    flash.startLifetime = {0.06f, 0.12f};
    flash.startColor = {1, 0.92f, 0.7f, 0.9f};
    // Burning bits thrown up and out; they fall back under gravity.
    GameObject& bits = Child(wreck, "Debris", {0, r * 0.4f, 0});
    bits.transform().setLocalRotation(Quaternion::Euler(-90, 0, 0));
    auto& debris = bits.AddComponent<ParticleSystem>(ParticlePreset::Sparks);
    debris.duration = 1.5f;
    debris.emission().bursts.clear();
    debris.emission().bursts.push_back({0.0f, 22});
    debris.startLifetime = {0.8f, 1.4f};
    debris.startSpeed = {3.0f * r, 6.0f * r};
    debris.startSize = {0.12f * r, 0.22f * r};
    debris.startColor = {1.0f, 0.55f, 0.15f, 1};
    debris.endColor = {0.15f, 0.1f, 0.08f, 0.6f};
    debris.endSizeScale = 0.7f;
    debris.gravity = 16;
    debris.drag = 0.4f;
    debris.coneAngle = 55;
    debris.shapeRadius = 0.3f * r;
    debris.spin = 300;
    debris.blend = BlendMode::Transparent;
    // The shock ring over the road, shown while it sweeps out.
    GameObject& ringObject = Child(wreck, "Shock Ring", {0, 0.15f, 0});
    ringObject.AddComponent<MeshRenderer>(RingMesh(), Materials().shockRing).castShadows = false;
    ringObject.SetActive(false);

    auto& blast = wreck.AddComponent<WreckBlast>();
    blast.size = size;
    blast.ring = ringObject.transform();
    blast.flash = flash;
    blast.flashAlpha = flash.startColor.a;
    auto& sound = wreck.AddComponent<AudioSource>();
    sound.clip = wreck.engine().resources().Load<AudioClip>(size.clip);
    sound.setVolume(size.pooled ? 0.75f : 1.0f);
    blast.sound = sound;
}

void RegisterBlastMeshes() {
    RingMesh();
}

}  // namespace lf::content

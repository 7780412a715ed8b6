#include "game/combat/player_shooting.h"

#include "game/combat/boss.h"
#include "game/combat/traffic_health.h"
#include "game/core/bandit_params.h"
#include "game/core/garage_values.h"
#include "game/core/saved_keys.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/world/level_manager.h"
#include "game/world/spawn_point.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/time.h"

namespace lf {

void PlayerShooting::Awake() {
    gunParticles = GetComponent<ParticleSystem>();
    gunAudio = GetComponent<AudioSource>();
    cacheShoot = Animator::StringToHash("shoot");
    const BanditParams& params = BanditParams::Instante(engine());
    level = params.CurrentLevel(engine().prefs());
    if (bandit) {
        const float factor = params.Level(level).banditDamageChange;
        damagePerShot = static_cast<int>(factor * static_cast<float>(damagePerShot));
    } else {
        damagePerShot = PlayerDamage();
    }
}

// The selected car's own damage plus the table's entry at the step bought for it; a step
// outside the table keeps the template's value.
int PlayerShooting::PlayerDamage() const {
    Prefs& prefs = engine().prefs();
    const int car = prefs.GetInt(StaticParams::CarID, 0);
    const int step = prefs.GetInt(DamageUpgradeKey(car), 0);
    const int damage =
        CarDamage(BanditParams::Instante(engine()), GarageValues::Instance(engine()), car, step);
    return damage >= 0 ? damage : damagePerShot;
}

void PlayerShooting::Update() {
    const float dt = engine().time().deltaTime();
    timer += dt;
    if (bandit) {
        timerBand += dt;
        BanditAI(dt);
        CheckDistance();
    }
    if (timer >= effectsDisplayTime) SetShootPose(false);
}

void PlayerShooting::SetShootPose(bool on) {
    if (Animator* a = rifleman.get()) a->SetBool(cacheShoot, on);
}

void PlayerShooting::Shooting(const RaycastHit& hit, bool check) {
    const float interval =
        bandit ? BanditParams::Instante(engine()).timeBetweenBullets : timeBetweenBullets;
    if (timer < interval) return;
    Shoot(hit, check);
    SetShootPose(true);
}

void PlayerShooting::Shoot(const RaycastHit& hit, bool check) {
    timer = 0;
    if (AudioSource* sound = gunAudio.get()) sound->Play();
    if (ParticleSystem* flash = gunParticles.get()) {
        flash->Stop();
        flash->Play();
    }
    if (!check || !hit.collider) return;
    GameObject& target = hit.collider->gameObject();
    if (bandit) {
        if (auto* crash = target.GetComponent<FrontCrash>())
            crash->Hit(damagePerShot, FrontCrash::DeathFrom::Bandit);
        return;
    }
    auto* health = target.GetComponent<TrafficHealth>();
    auto* boss = target.GetComponent<Boss>();
    if (health) health->ChangeHealth(-damagePerShot);
    if (boss) boss->ChangeHealth(damagePerShot);
    if (health || boss)
        if (AudioSource* confirm = hitAudio.get()) confirm->Play();
}

// A fresh aim straight behind the bandit, 2 units lower; the slot report armed again.
void PlayerShooting::InitBandit() {
    if (!bandit) return;
    const Vector3 at = transform().position();
    banditTarget = {at.x, at.y - 2, at.z - range};
    SetLineEnd(banditTarget);
    checkD = false;
}

void PlayerShooting::SetLineEnd(Vector3 world) {
    if (LineRenderer* drawn = banditLine.get())
        drawn->SetPosition(1, drawn->transform().InverseTransformPoint(world));
}

Transform* PlayerShooting::PlayerCar() const {
    SpawnPoint* spawn = SpawnPoint::Instance(engine());
    return spawn ? spawn->player.get() : nullptr;
}

// From the gun towards the aim point, exactly as long as the distance to it.
bool PlayerShooting::CastAim(RaycastHit& hit) const {
    const Vector3 from = transform().position();
    const Vector3 d = banditTarget - from;
    const float length = d.magnitude();
    return length > 0 && engine().physics().Raycast(from, d / length, hit, length, kBanditMask);
}

void PlayerShooting::BanditAI(float dT) {
    Transform* car = PlayerCar();
    if (!car) return;
    const Vector3 gun = transform().position();
    const Vector3 player = car->position();
    // Within reach and behind the bandit, both strictly.
    if ((player - gun).sqrMagnitude() < range * range && player.z < gun.z) {
        Engage(player, dT);
        return;
    }
    Sweep(gun, dT);
}

// The aim turns towards the car at the tuning asset's speed; touching it starts an attack
// unless the bandit is pausing, and an attack fires on every engaged frame until it runs out.
void PlayerShooting::Engage(Vector3 player, float dT) {
    const BanditParams& params = BanditParams::Instante(engine());
    banditTarget =
        Vector3::MoveTowards(banditTarget, player + Vector3::up(), params.rotateSpeed * dT);
    RaycastHit hit;
    bool check = false;
    if (CastAim(hit)) {
        SetLineEnd(hit.point);
        check = hit.collider->CompareTag("Player");
        if (check && timerBand > bandWaitTime && !attack) StartAttack(params);
    } else {
        SetLineEnd(banditTarget);
    }
    if (timerBand > bandAttackTime) {
        if (attack) {
            timerBand = 0;
            bandWaitTime = params.waitTime;
            attack = false;
        }
    } else if (attack) {
        Shooting(hit, check);
    }
}

void PlayerShooting::StartAttack(const BanditParams& params) {
    if (level == 0 && !avoid) {
        avoid = true;
        if (auto* score = engine().FindObjectOfType<ScoreManager>()) score->Avoid("AVOID RAY");
    }
    timerBand = 0;
    bandAttackTime = params.attackTime;
    attack = true;
}

// Out of reach, the aim point swings from side to side behind the bandit, turning once it lies
// more than kSweepHalfWidth off the gun. It never fires.
void PlayerShooting::Sweep(Vector3 gun, float dT) {
    const float s = banditTarget.x - gun.x;
    if (s > kSweepHalfWidth)
        pendulum = false;
    else if (s < -kSweepHalfWidth)
        pendulum = true;
    banditTarget.x += (pendulum ? kSweepSpeed : -kSweepSpeed) * dT;
    banditTarget.z = gun.z - range;
    RaycastHit hit;
    SetLineEnd(CastAim(hit) ? hit.point : banditTarget);
}

// A bandit more than kFallenBehind units behind the player gives its spawn slot back, once per
// arming.
void PlayerShooting::CheckDistance() {
    if (checkD) return;
    Transform* car = PlayerCar();
    if (!car || transform().position().z - car->position().z >= -kFallenBehind) return;
    checkD = true;
    if (LevelManager* manager = LevelManager::Instance(engine())) --manager->counterBandit;
}

}  // namespace lf

#include "game/combat/player_shooting.h"

#include "game/combat/traffic_health.h"
#include "game/core/bandit_params.h"
#include "game/core/saved_keys.h"
#include "game/run/front_crash.h"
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
    const BanditParams* params = BanditParams::Instante(engine());
    level = params->CurrentLevel(engine().prefs());
    if (bandit) {
        const float factor = params->Level(level).banditDamageChange;
        damagePerShot = static_cast<int>(factor * static_cast<float>(damagePerShot));
    } else {
        damagePerShot = PlayerDamage();
    }
}

// The damage of the step bought for the selected car; a step outside the table keeps the
// template's value.
int PlayerShooting::PlayerDamage() const {
    Prefs& prefs = engine().prefs();
    const int car = prefs.GetInt(StaticParams::CarID, 0);
    const int step = prefs.GetInt(DamageUpgradeKey(car), 0);
    const auto& table = BanditParams::Instante(engine())->damadeUpgrade;
    if (step < 0 || step >= static_cast<int>(table.size())) return damagePerShot;
    return table[static_cast<std::size_t>(step)];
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
        bandit ? BanditParams::Instante(engine())->timeBetweenBullets : timeBetweenBullets;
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
    if (auto* health = target.GetComponent<TrafficHealth>()) health->ChangeHealth(-damagePerShot);
}

void PlayerShooting::InitBandit() {}
void PlayerShooting::BanditAI(float) {}
void PlayerShooting::CheckDistance() {}

}  // namespace lf

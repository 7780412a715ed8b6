#include "game/combat/traffic_health.h"

#include "game/combat/money.h"
#include "game/combat/player_shooting.h"
#include "game/combat/vehicle_health.h"
#include "game/core/bandit_params.h"
#include "game/core/haptic_pulses.h"
#include "game/world/level_manager.h"
#include "game/world/object_pooler.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/physics.h"
#include "platform/prefs.h"

namespace lf {

namespace {
constexpr float kWreckLift = 500;
constexpr float kWreckThrow = 1600;
}  // namespace

void TrafficHealth::Awake() {
    startingHealth_ = totalHealth;
    // The bar's own material is made with the copy, when its level loads, rather than at its
    // first hand-out in the middle of play.
    if (MeshRenderer* bar = healthColor.get()) bar->material();
}

void TrafficHealth::Start() {
    rb = GetComponent<Rigidbody>();
    const BanditParams& params = BanditParams::Instante(engine());
    const int level = params.CurrentLevel(engine().prefs());
    Init(level);
    const BanditParams::LevelData& row = params.Level(level);
    awardedCoins = bandit ? row.coinsForBandit : row.coinsForTrafic;
}

void TrafficHealth::Init(int level) {
    const BanditParams::LevelData& row = BanditParams::Instante(engine()).Level(level);
    totalHealth = static_cast<int>(static_cast<float>(startingHealth_) * row.hpBanditChange);
    offHP = totalHealth;
    destroyed_ = false;
    dpModule = damageParticle ? &damageParticle->emission() : nullptr;
    ShowFullHealth(Shown());
    ShowBar(!barAfterFirstHit);
    if (PlayerShooting* gun = shooter.get()) gun->InitBandit();
}

void TrafficHealth::ShowBar(bool shown) {
    GameObject* bar = healthBar.get();
    if (bar && bar->activeSelf() != shown) bar->SetActive(shown);
}

void TrafficHealth::ChangeHealth(int amount) {
    if (destroyed_) return;
    if (Rigidbody* body = rb.get()) body->setConstraints(RigidbodyConstraints::None);
    if (amount < 0) ShowBar(true);
    if (ChangeVehicleHealth(totalHealth, offHP, amount, Shown())) Wreck();
}

bool TrafficHealth::TakeDamage(int amount, Vector3 hitPoint) {
    ChangeHealth(-amount);
    const float along = Vector3::Dot(hitPoint, transform().forward());
    return (along < 0 ? -along : along) > 0.8f;
}

// A bandit holds one of the spawner's bandit slots until it falls behind the player; one that is
// destroyed first gives its slot back here, once per arming, or no bandit would ever follow it.
void TrafficHealth::FreeBanditSlot(LevelManager& manager) {
    PlayerShooting* gun = shooter.get();
    if (!bandit || !gun || gun->checkD) return;
    gun->checkD = true;
    --manager.counterBandit;
}

void TrafficHealth::Wreck() {
    destroyed_ = true;
    if (bandit) engine().haptics().Vibrate(HapticPulses::BanditKill);
    Transform& t = transform();
    ObjectPooler* pooler = ObjectPooler::Instance(engine());
    if (GameObject* wreck =
            pooler ? pooler->SpawnFromPool(deadModel, t.position(), t.rotation()) : nullptr) {
        if (Money* coin = wreck->GetComponentInChildren<Money>(true)) coin->Init(awardedCoins);
        // The destroyed vehicle's axes, not the pieces' own: the wreck bursts up and onwards.
        BurstWreck(*wreck, kWreckLift, kWreckThrow, &t);
    }
    if (LevelManager* manager = LevelManager::Instance(engine())) {
        FreeBanditSlot(*manager);
        manager->CheckScore(bandit);
    }
    if (pooler) pooler->ReturnInPool(tagName, gameObject());
}

}  // namespace lf

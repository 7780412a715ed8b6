#include "game/combat/traffic_health.h"

#include <vector>

#include "game/combat/money.h"
#include "game/combat/player_shooting.h"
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

// Scratch list for the wreck's pieces, so a destruction allocates nothing once it has grown.
std::vector<Rigidbody*>& Pieces() {
    static std::vector<Rigidbody*> pieces;
    return pieces;
}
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
    if (MeshRenderer* bar = healthColor.get()) bar->material().setColor(Color::green());
    if (dpModule) dpModule->setEnabled(false);
    SetBarLength(kBarFull);
    ShowBar(!barAfterFirstHit);
    if (PlayerShooting* gun = shooter.get()) gun->InitBandit();
}

void TrafficHealth::SetBarLength(float z) {
    MeshRenderer* bar = healthColor.get();
    if (!bar) return;
    Vector3 s = bar->transform().localScale();
    bar->transform().setLocalScale({s.x, s.y, z});
}

void TrafficHealth::ShowBar(bool shown) {
    GameObject* bar = healthBar.get();
    if (bar && bar->activeSelf() != shown) bar->SetActive(shown);
}

void TrafficHealth::ChangeHealth(int amount) {
    if (destroyed_) return;
    if (Rigidbody* body = rb.get()) body->setConstraints(RigidbodyConstraints::None);
    if (amount < 0) ShowBar(true);
    if (totalHealth >= 1) {
        totalHealth += amount;
        if (totalHealth < kBadlyHit)
            if (MeshRenderer* bar = healthColor.get()) bar->material().setColor(Color::red());
        // An arming with no health left (a factor of 0) would divide by zero: its bar is empty.
        SetBarLength(offHP > 0 ? static_cast<float>(totalHealth * kBarFull / offHP) : 0);
    } else if (MeshRenderer* bar = healthColor.get()) {
        bar->transform().setLocalScale(Vector3::zero());
    }
    if (totalHealth < kBadlyHit && dpModule) dpModule->setEnabled(true);
    if (totalHealth <= kWrecked) Wreck();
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
    const Vector3 up = t.up();
    const Vector3 forward = t.forward();
    ObjectPooler* pooler = ObjectPooler::Instance(engine());
    if (GameObject* wreck = pooler ? pooler->SpawnFromPool(deadModel, t.position(), t.rotation())
                                   : nullptr) {
        if (Money* coin = wreck->GetComponentInChildren<Money>(true)) coin->Init(awardedCoins);
        std::vector<Rigidbody*>& pieces = Pieces();
        pieces.clear();
        wreck->GetComponentsInChildren<Rigidbody>(pieces);
        // The destroyed vehicle's axes, not the pieces' own: the wreck bursts up and onwards.
        for (Rigidbody* piece : pieces) {
            piece->AddForce(up * kWreckLift);
            piece->AddForce(forward * kWreckThrow);
        }
    }
    if (LevelManager* manager = LevelManager::Instance(engine())) {
        FreeBanditSlot(*manager);
        manager->CheckScore(bandit);
    }
    if (pooler) pooler->ReturnInPool(tagName, gameObject());
}

}  // namespace lf

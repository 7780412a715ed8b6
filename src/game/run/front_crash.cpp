/*
 * Keeps the player car's health from the start of a run to its wreck, and runs the pick-ups that
 * restore it. StartRun sets full health and opens the standstill check after a grace period;
 * collisions are sorted by tag, while other damage comes in through Hit. Losses lead to
 * PlayerDead, except a slow wall contact on some levels, which takes WallInstantDeath. Both
 * endings set dead_, which turns away later hits, heals and collisions, and both destroy the car
 * as their last step.
 */
#include "game/run/front_crash.h"

#include <cmath>

#include "game/combat/traffic_health.h"
#include "game/core/analytics_events.h"
#include "game/core/bandit_params.h"
#include "game/core/garage_values.h"
#include "game/core/haptic_pulses.h"
#include "game/core/saved_keys.h"
#include "game/menus/pause_menu.h"
#include "game/run/score_manager.h"
#include "game/vehicle/camera_follow.h"
#include "game/vehicle/camera_shake.h"
#include "game/world/level_manager.h"
#include "game/world/object_pooler.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {

namespace {

constexpr int kAlongLoss = 10;  // a ram along the other car's length
constexpr int kSideLoss = 5;
constexpr float kAlong = 0.8f;  // |dot| above this: along the length
constexpr float kWallPush = 500000;

}  // namespace

// The switch has no default, so a cause without a case gets an empty name.
std::string_view DeathName(FrontCrash::DeathFrom cause) {
    using D = FrontCrash::DeathFrom;
    switch (cause) {
        case D::TrafficCar:
            return AnalyticsDeath::trafficCar;
        case D::Truck:
            return AnalyticsDeath::truck;
        case D::Truck_InstaKill:
            return AnalyticsDeath::truckInstaKill;
        case D::Wall:
            return AnalyticsDeath::wall;
        case D::Wall_InstaKill:
            return AnalyticsDeath::wallInstaKill;
        case D::Bandit:
            return AnalyticsDeath::bandit;
        case D::Boss_Bullet:
            return AnalyticsDeath::bossBullet;
        case D::Boss_Bomb:
            return AnalyticsDeath::bossBomb;
        case D::Stopping:
            return AnalyticsDeath::stopping;
    }
    return {};
}

// ------------------------------------------------------------------------------- the run

void FrontCrash::Start() {
    StartRoutine(StartRun());
}

// Everything before the wait is set up at once; only the standstill check and the reset of
// healChange come after it. Collisions are not held back by gameStarted, so the car can lose
// health during the grace period.
Routine FrontCrash::StartRun() {
    Prefs& prefs = engine().prefs();
    const int car = prefs.GetInt(StaticParams::CarID, 0);
    const int step = prefs.GetInt(HealthUpgradeKey(car), 0);
    // The car's own health plus the table's entry at its step.
    const int health =
        CarHealth(BanditParams::Instante(engine()), GarageValues::Instance(engine()), car, step);
    // A negative result means no health was found for this step; totalHealth then keeps the value
    // it already had.
    if (health >= 0)
        totalHealth = health;
    else
        engine().log().Warning("FrontCrash: no health for upgrade step " + std::to_string(step));
    // The garage shows the car as a model, without play logic.
    if (engine().scenes().activeSceneName().find("Garage") != std::string::npos) setEnabled(false);
    rigid = GetComponent<Rigidbody>();
    manager = engine().FindObjectOfType<ScoreManager>();
    shake = engine().FindObjectOfType<CameraShake>();
    if (ScoreManager* score = manager.get())
        if (Slider* bar = score->playerHealthSlider.get()) {
            bar->setMaxValue(static_cast<float>(totalHealth));
            bar->setValue(static_cast<float>(totalHealth));
        }
    // From here totalHealthTemp is the full health: the ceiling for heals and the base of their
    // size.
    totalHealthTemp = totalHealth;
    engine().stats().Set("health", totalHealth);
    co_await WaitForSeconds{kStartGrace};
    gameStarted = true;
    healChange = 1;
}

void FrontCrash::Update() {
    // A car still at rest at the start would otherwise be wrecked at once for standing still.
    if (!gameStarted || dead_) return;
    if (Rigidbody* body = rigid.get(); body && body->velocity().magnitude() <= kStandstill)
        PlayerDead(DeathFrom::Stopping);
}

void FrontCrash::ShowHealth() {
    engine().stats().Set("health", totalHealth);
    if (ScoreManager* score = manager.get())
        if (Slider* bar = score->playerHealthSlider.get())
            bar->setValue(static_cast<float>(totalHealth));
}

// Does not check dead_ itself, so callers must have done so.
void FrontCrash::Lose(int amount, DeathFrom cause) {
    totalHealth -= amount;
    ShowHealth();
    if (totalHealth <= 0) PlayerDead(cause);
}

// The entry for damage that is not a collision. A hit after the wreck is dropped, so it neither
// buzzes nor takes the zeroed health below 0.
void FrontCrash::Hit(int amount, DeathFrom df) {
    if (dead_) return;
    engine().haptics().Vibrate(df == DeathFrom::Boss_Bomb ? HapticPulses::Bomb
                                                          : HapticPulses::HitTaken);
    Lose(amount, df);
}

void FrontCrash::ChargeHealth() {
    // At full health nothing happens, so the pick-up does not weaken the next heal.
    if (dead_ || totalHealth == totalHealthTemp) return;
    // Each heal is weaker than the last. With a full health of 100 the first gives 30 and the
    // second, at a healChange of 0.9, gives 27; the factor stops falling once it is no longer
    // above 0.3.
    const int heal = static_cast<int>(static_cast<float>(totalHealthTemp) * 0.3f * healChange);
    totalHealth = Mathf::Clamp(totalHealth + heal, 0, totalHealthTemp);
    if (healChange > 0.3f) healChange -= 0.1f;
    ShowHealth();
}

// ------------------------------------------------------------------------------- crashes

void FrontCrash::OnCollisionEnter(const Collision& c) {
    if (dead_ || !c.gameObject) return;
    const GameObject& other = *c.gameObject;
    if (other.CompareTag("Car"))
        HitCar(c);
    else if (other.CompareTag("Truck"))
        HitTruck(c);
    else if (other.CompareTag("Road"))
        HitWall(c);
}

void FrontCrash::HitCar(const Collision& c) {
    PlayCrashSound();
    // A touch at or below collisionVelocity makes the sound but costs neither car any health.
    if (!(c.relativeVelocity.magnitude() > collisionVelocity)) return;
    engine().haptics().Vibrate(HapticPulses::Crash);
    if (Rigidbody* other = c.rigidbody)
        other->AddForce(other->velocity().normalized() * (force * 3));
    CrashEffects(c);
    // Searched for upwards, as the object that was struck may be a child of the one holding the
    // health. TakeDamage hurts the other car and also says whether the ram ran along its length,
    // which decides if the player loses 10 or 5.
    if (auto* health = c.gameObject->GetComponentInParent<TrafficHealth>()) {
        const bool along = health->TakeDamage(damage, c.GetContact(0).normal);
        totalHealth -= along ? kAlongLoss : kSideLoss;
    }
    ShowHealth();
    if (totalHealth <= 0) PlayerDead(DeathFrom::TrafficCar);
}

void FrontCrash::HitTruck(const Collision& c) {
    engine().haptics().Vibrate(HapticPulses::Crash);
    // Compares the truck's forward direction with the contact normal. A hit square on its nose or
    // tail gives about 1 or -1 and kills outright; one on its flank gives about 0 and costs 5. The
    // 0.8 limit lies about 37 degrees off the truck's length.
    const float d = Vector3::Dot(c.transform->forward(), c.GetContact(0).normal);
    if (std::fabs(d) > kAlong) {
        PlayerDead(DeathFrom::Truck_InstaKill);
        return;
    }
    Lose(kSideLoss, DeathFrom::Truck);
}

void FrontCrash::HitWall(const Collision& c) {
    const BanditParams& params = BanditParams::Instante(engine());
    // On a row with bortDeath, walls never take health bit by bit: a contact either ends the run
    // or only makes the sound.
    if (params.CurrentRow(engine().prefs()).bortDeath) {
        PlayCrashSound();
        const float own = rigid ? rigid->velocity().magnitude() : 0;
        if (c.relativeVelocity.magnitude() + own < deadVelocity) WallInstantDeath();
        return;
    }
    engine().haptics().Vibrate(HapticPulses::Crash);
    CrashEffects(c);
    // The sign follows the normal's side along world x: a normal towards positive x pushes the car
    // to its own right, any other to its left.
    const float push =
        Vector3::Dot(Vector3::right(), c.GetContact(0).normal) > 0 ? kWallPush : -kWallPush;
    if (Rigidbody* body = rigid.get()) body->AddForce(transform().right() * push);
    // Straightened only after the push, which uses the car's right as it was at the contact.
    transform().setRotation(Quaternion::identity());
    Lose(kSideLoss, DeathFrom::Wall);
}

void FrontCrash::CrashEffects(const Collision& c) {
    Shake(14, 4);
    ObjectPooler* pooler = ObjectPooler::Instance(engine());
    if (!pooler) return;
    // Both limits are needed: particleCount caps the effects and contactCount keeps GetContact in
    // range. With 5 allowed and 2 contacts, 2 are spawned.
    for (int i = 0; i < particleCount && i < c.contactCount; ++i) {
        const ContactPoint& contact = c.GetContact(i);
        pooler->SpawnFromPool(crashParticle, contact.point,
                              Quaternion::LookRotation(contact.normal));
    }
}

void FrontCrash::PlayCrashSound() {
    if (AudioSource* sound = crashSound.get()) sound->Play();
}

void FrontCrash::Shake(float roll, float lift) {
    if (!doShake) return;
    if (CameraShake* camera = shake.get()) {
        camera->setShakeR(roll);
        camera->setShakeY(lift);
    }
}

// ------------------------------------------------------------------------------- the end

// What the player learns of the end at once: the buzz of the wreck, and the loss panel's words.
void FrontCrash::Tell(DeathFrom cause) {
    engine().haptics().Vibrate(HapticPulses::Wrecked);
    ScoreManager* score = manager ? manager.get() : engine().FindObjectOfType<ScoreManager>();
    if (score) score->ShowDeathCause(cause);
}

void FrontCrash::Report(DeathFrom cause) {
    engine().stats().SetText("death", DeathName(cause));
    const BanditParams& params = BanditParams::Instante(engine());
    // The death is always noted in the stats, but the analytics event goes out only while
    // CurrentLevel is 0.
    if (params.CurrentLevel(engine().prefs()) == 0)
        engine().analytics().CustomEvent(DeathName(cause));
}

void FrontCrash::Silence() {
    if (GameObject* canvas = engine().Find("Canvas"))
        if (auto* audio = canvas->GetComponent<AudioSource>()) audio->setVolume(0);
}

void FrontCrash::FinishRun() {
    if (auto* follow = engine().FindObjectOfType<CameraFollow>()) follow->isFinished = true;
}

// The slow contact with a wall on a level with wall deaths: its own path, and its own event.
void FrontCrash::WallInstantDeath() {
    // Set without a check, as OnCollisionEnter has already turned away a dead car.
    dead_ = true;
    Tell(DeathFrom::Wall_InstaKill);
    Report(DeathFrom::Wall_InstaKill);
    totalHealth = 0;
    ShowHealth();
    const Transform& t = transform();
    if (deadPrefab) {
        GameObject& wreck = engine().Instantiate(*deadPrefab, t.position(), t.rotation());
        // Unlike in PlayerDead, the wreck is thrown up and forward, along its own axes.
        if (auto* body = wreck.GetComponentInChildren<Rigidbody>()) {
            body->AddForce(wreck.transform().up() * 21);
            body->AddForce(wreck.transform().forward() * 143);
        }
    }
    if (deadExplosion) engine().Instantiate(*deadExplosion, t.position(), t.rotation());
    Shake(21, 10);
    FinishRun();
    if (auto* score = engine().FindObjectOfType<ScoreManager>()) score->Finish(false);
    Silence();
    Destroy(gameObject());
}

void FrontCrash::PlayerDead(DeathFrom deathFrom) {
    // Several causes can arrive together, such as a bullet and a ram; the first one names the
    // death and the rest are ignored.
    if (dead_) return;
    dead_ = true;
    Tell(deathFrom);
    // The wall's instant death reports itself; through here it would send nothing.
    if (deathFrom != DeathFrom::Wall_InstaKill) Report(deathFrom);
    // The last blow may overshoot, as 3 less 5 leaves -2, so the bar and the stats are set to a
    // plain 0.
    totalHealth = 0;
    ShowHealth();
    Silence();
    if (auto* pause = engine().FindObjectOfType<PauseMenu>()) pause->isFinished = true;
    PlayCrashSound();
    const Transform& t = transform();
    if (deadPrefab) engine().Instantiate(*deadPrefab, t.position(), t.rotation());
    if (deadExplosion) engine().Instantiate(*deadExplosion, t.position(), t.rotation());
    Shake(21, 10);
    FinishRun();
    if (ScoreManager* score = manager.get()) score->Finish(false);
    // Kept last, since the steps above still read this object's transform and members.
    Destroy(gameObject());
}

// ------------------------------------------------------------------------------- pick-ups

void HealthTrigger::Start() {
    // Only a draw of 1 keeps the pick-up.
    const bool keep = engine().random().Range(0, 2) == 1;
    if (!keep) {
        Destroy(gameObject());
        return;
    }
    const BanditParams& params = BanditParams::Instante(engine());
    LevelManager* level = LevelManager::Instance(engine());
    // Checked once, as the pick-up starts: with a boss already there it goes, except in a free
    // ride, while one that started earlier stays.
    if (level && level->bossCreated && !params.IsFreeRide(engine().prefs())) Destroy(gameObject());
}

void HealthTrigger::OnTriggerEnter(Collider& other) {
    // The car may enter with more than one collider; used_ lets a pick-up heal only once.
    if (used_ || !other.CompareTag("Player")) return;
    if (auto* crash = other.gameObject().GetComponentInParent<FrontCrash>()) crash->ChargeHealth();
    used_ = true;
    Destroy(gameObject());
}

}  // namespace lf

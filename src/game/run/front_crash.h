#pragma once
// The player car's health and crashes. Rams into traffic cost health and push the other car,
// trucks wreck the car when hit along their length, the road-side walls either wreck a slow
// car at once or cost health and push it back (per level), weapons take health through Hit,
// pick-ups heal by shrinking amounts, and a car that comes to a standstill is wrecked. A wreck
// leaves the car's wreck and an explosion, shakes the camera and hands the run's end to the
// score manager.

#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/resources.h"
#include "platform/routine.h"

namespace lf {

class AudioSource;
class CameraShake;
class Rigidbody;
class ScoreManager;

class FrontCrash : public Component {
  public:
    enum class DeathFrom : int {
        TrafficCar = 0,
        Truck = 1,
        Truck_InstaKill = 2,
        Wall = 3,
        Wall_InstaKill = 4,
        Bandit = 5,
        Boss_Bullet = 6,
        Boss_Bomb = 7,
        Stopping = 8,
    };

    int totalHealth = 100;
    std::vector<int> healthUpgrade;  // declared; the tuning asset's table is used
    int collisionDamage = 10;        // declared; the collision losses are fixed
    float collisionVelocity = 2;     // a traffic contact counts above this relative speed
    float force = 100;               // push given to a vehicle the car hits
    std::string crashParticle;       // pool of the spark effect
    Ref<AudioSource> crashSound;
    const Prefab* deadPrefab = nullptr;     // the car's wreck (optional)
    const Prefab* deadExplosion = nullptr;  // required
    Ref<CameraShake> shake;
    bool doShake = true;
    int damage = 30;  // dealt to a vehicle the car rams
    int particleCount = 2;
    float deadVelocity = 10;  // combined speed below which a wall contact wrecks the car
    Ref<ScoreManager> manager;
    int totalHealthTemp = 0;  // this run's maximum
    Ref<Rigidbody> rigid;
    bool gameStarted = false;
    float healChange = 1;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Weapons: bandit and boss bullets, bombs.
    void Hit(int damage, DeathFrom df);
    void ChargeHealth();
    void PlayerDead(DeathFrom deathFrom);

    bool dead() const { return dead_; }

    static constexpr float kStartGrace = 3;  // game seconds before the standstill check
    static constexpr float kStandstill = 1;

  private:
    Routine StartRun();
    void HitCar(const Collision& c);
    void HitTruck(const Collision& c);
    void HitWall(const Collision& c);
    void CrashEffects(const Collision& c);
    void WallInstantDeath();
    void Lose(int amount, DeathFrom cause);
    void ShowHealth();
    void PlayCrashSound();
    void Shake(float roll, float lift);
    void Silence();
    void FinishRun();
    void Report(DeathFrom cause);
    void Tell(DeathFrom cause);

    // Wrecked: later hits, contacts and heals do nothing and the run ends only once.
    bool dead_ = false;
};

std::string_view DeathName(FrontCrash::DeathFrom cause);

// A health pick-up on the road: about half of them stay, and none while a boss is out (outside
// FREE RIDE); the player's car driving through heals once.
class HealthTrigger : public Component {
  public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    bool used_ = false;
};

}  // namespace lf

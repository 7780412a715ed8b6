#pragma once
// The gunner riding on a car, the player's or a bandit's: damage per shot, the firing cadence,
// the rifleman's "shoot" pose, the muzzle flash and shot sound, and what a hit does. The
// player's gun is aimed by FireLine; a bandit's aims itself (InitBandit, BanditAI,
// CheckDistance).

#include <cstdint>

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class Animator;
class BanditParams;
class AudioSource;
class LineRenderer;
class ParticleSystem;
struct RaycastHit;

class PlayerShooting : public Component {
  public:
    bool bandit = false;
    int damagePerShot = 20;
    float timeBetweenBullets = 0.15f;  // the player's cadence; bandits use the tuning asset's
    float effectsDisplayTime = 0.02f;  // how long the "shoot" pose lasts after a shot
    float range = 100;                 // a bandit's reach
    Ref<Animator> rifleman;
    float timer = 0;  // since the last shot
    Ref<ParticleSystem> gunParticles;
    Ref<AudioSource> gunAudio;
    Ref<AudioSource> hitAudio;  // the player's gun: a shot that lands on a vehicle confirms itself
    int cacheShoot = 0;
    Ref<LineRenderer> banditLine;
    Vector3 banditTarget;
    int level = 0;
    bool avoid = false;
    float bandAttackTime = 0;
    float bandWaitTime = 0;
    float timerBand = 0;
    bool attack = false;
    bool pendulum = false;
    bool checkD = false;

    void Awake() override;
    void Update() override;

    // Fires at the hit if the cadence allows; check: whether the hit may be damaged.
    void Shooting(const RaycastHit& hit, bool check);
    // One shot: the effects, then the hit's effect.
    void Shoot(const RaycastHit& hit, bool check);

    // The bandit's aim: armed on every spawn, then run every frame.
    void InitBandit();
    void BanditAI(float dT);
    void CheckDistance();

    static constexpr float kFallenBehind = 20;
    static constexpr float kSweepHalfWidth = 5;  // the idle sweep turns beyond this
    static constexpr float kSweepSpeed = 7;      // units per second
    // Walls (0) and the player's car (8).
    static constexpr std::uint32_t kBanditMask = 257;

  private:
    void SetShootPose(bool on);
    int PlayerDamage() const;
    Transform* PlayerCar() const;
    bool CastAim(RaycastHit& hit) const;
    void SetLineEnd(Vector3 world);
    void Engage(Vector3 player, float dT);
    void StartAttack(const BanditParams& params);
    void Sweep(Vector3 gun, float dT);
};

}  // namespace lf

#pragma once
// Health of a traffic or bandit car: hits and rams lower it, a bar over the roof shortens and
// turns red, smoke starts when the car is badly hit, and at 9 or less the car leaves a wreck
// with a coin in its place, reports the kill and goes back to its pool.

#include <string>

#include "game/combat/vehicle_health.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace lf {

class MeshRenderer;
class LevelManager;
class ParticleSystem;
class PlayerShooting;
class Rigidbody;

class TrafficHealth : public Component {
  public:
    int totalHealth = 100;          // the template's value when created is the starting health
    int offHP = 0;                  // full health of this arming
    Ref<MeshRenderer> healthColor;  // the bar: its colour, and its local z-scale (50 = full)
    Ref<ParticleSystem> damageParticle;
    ParticleSystem::Emission* dpModule = nullptr;  // damageParticle's emission, taken on arming
    std::string deadModel;                         // pool of the wreck
    bool bandit = false;
    int awardedCoins = 10;
    std::string tagName;  // pool this vehicle goes back to
    Ref<Rigidbody> rb;
    Ref<PlayerShooting> shooter;  // bandits only
    // The whole bar (its backing and fill): plain traffic shows it from its first hit on, so
    // the road is not a crowd of full bars; bandits show theirs always.
    Ref<GameObject> healthBar;
    bool barAfterFirstHit = false;

    void Awake() override;
    void Start() override;

    // Arms the vehicle with full health for a level (on every spawn).
    void Init(int level);
    // A signed change: hits pass a negative amount.
    void ChangeHealth(int amount);
    // A ram by the player's car: the health drops by amount either way; true when the contact
    // (its normal) faced the vehicle's front or rear.
    bool TakeDamage(int amount, Vector3 hitPoint);

    int startingHealth() const { return startingHealth_; }
    bool destroyed() const { return destroyed_; }

  private:
    HealthShown Shown() const { return {healthColor.get(), dpModule}; }
    void ShowBar(bool shown);
    void Wreck();
    void FreeBanditSlot(LevelManager& manager);

    int startingHealth_ = 100;
    // Destroyed since the last arming: a second hit or ram in the same frame does nothing.
    bool destroyed_ = false;
};

}  // namespace lf

#pragma once
// The boss truck. Its body: a random paint job from "BossTexture/", level-scaled health and
// reward, a health bar and smoke, the pace of the player's car (a third of it while it closes in),
// its gun and the width of its aim line, and its end: a wreck, the reward and the reported win.
// Its mind: after the approach it moves from lane to lane, aims and fires, and holds and drops
// bombs, each attack chosen at random with weights that make a repeat unlikely.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/combat/random_loot.h"
#include "game/combat/vehicle_health.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/routine.h"

namespace lf {

class Animator;
class AudioSource;
class LineRenderer;
class MeshRenderer;
class Rigidbody;
class ScoreManager;
class Transform;
struct RaycastHit;

class Boss : public Component {
  public:
    enum class StateBoss : int {
        Start = 0,
        Move = 1,
        Aim = 2,
        Bomb = 3,
        MoveAim = 4,
        MoveBomb = 5
    };

    int totalHealth = 100;  // the template's value is scaled by the level before the first frame
    int offHP = 0;
    // A boss is made in play: its lists take their storage from the engine's recycling allocator.
    detail::List<Ref<MeshRenderer>> carMaterial;  // body parts that take a random paint
    detail::List<std::string> textureString;      // names under "BossTexture/"
    Ref<MeshRenderer> healthColor;                // the bar: colour, and local z-scale (50 = full)
    Ref<ParticleSystem> damageParticle;
    ParticleSystem::Emission* dpModule = nullptr;
    const Prefab* deadModel = nullptr;  // the wreck
    int awardedCoins = 10;
    Ref<ScoreManager> manager;
    const Prefab* bombPrefab = nullptr;
    Ref<GameObject> bombTick;  // the bomb held while the bomb timer runs
    StateBoss state = StateBoss::Start;
    Ref<Rigidbody> car;
    std::array<float, 3> points{};  // lane x: start x - 9, start x, start x + 9
    Ref<LineRenderer> fireLine;     // point 0 at the muzzle; point 1 in the line's local space
    Ref<Animator> rifleman;
    Ref<ParticleSystem> gunParticles;
    Ref<AudioSource> gunAudio;
    int cacheShoot = 0;
    int level = 0;
    bool avoid = false;    // "AVOID BOMB" was shown
    float timer = 0;       // in the current state
    float attackTime = 0;  // state time at which the gun may fire next
    int curPoint = 1;
    Vector3 targetMove;  // x: lane, y: height, z: distance ahead of the player
    bool bombDrop = false;
    bool check = false;
    int bombC = 10;
    int moveC = 0;
    int aimC = 20;
    int bombMoveC = 10;
    int aimMoveC = 20;
    int nextState = 0;
    float randomValue = 0;  // the moving bomb state's extra delay
    Vector3 aimTarget;      // world space
    Ref<Rigidbody> pl;      // the player car's body

    Boss();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Damage from the player's gun.
    void ChangeHealth(int amount);
    // Fires at the hit if the cadence allows; check: whether the hit may be damaged.
    void Shooting(const RaycastHit& hit, bool check);
    Routine LineWidth();

    // ---- the state machine ----
    void StateMachine();
    void ChangeState();
    void ChangeState(StateBoss sb);
    std::span<const RandomLoot::RandomData> Data();

    bool destroyed() const { return destroyed_; }

    static constexpr float kLaneOffset = 9;
    static constexpr float kSteadyLineWidth = 0.2f;
    static constexpr float kStartGap = 45;   // the approach ends this close ahead
    static constexpr float kAimBehind = 80;  // where the gun first points, behind the boss
    static constexpr float kMoveSpeed = 10;  // units per second, x speedMove
    static constexpr float kAimSpeed = 4;    // units per second, x speedAim
    static constexpr float kArrived = 0.1f;  // squared distance to the goal
    static constexpr int kAheadMin = 40;     // the goal lies 40 to 49 ahead of the player
    static constexpr int kAheadMax = 50;
    static constexpr float kBombWait = 5;  // after the drop, in the bomb state
    static constexpr float kMoveBombTime = 6;
    static constexpr float kMoveBombExtra = 0.5f;
    static constexpr float kBulletScale = 50;  // banditDamageChange x this per bullet
    static constexpr float kWreckLift = 500;
    static constexpr float kWreckThrow = 1000;
    // Walls (0) and the player's car (8).
    static constexpr std::uint32_t kAimMask = 257;

  private:
    void Paint();
    HealthShown Shown() const { return {healthColor.get(), dpModule}; }
    void Wreck();
    Transform* Player() const;
    Vector3 Goal(Vector3 player) const;
    bool MoveStep(Vector3 player, float dT);
    void TrackingStep(Vector3 player, float dT);
    void FiringStep(Vector3 player);
    void AimRay(RaycastHit& hit, bool& hitSomething);
    void ShowHeldBomb();
    void Drop();
    void NewLane();
    void ShowAimLine(Vector3 player);
    void AimLineOff();
    void SetShootPose(bool on);
    void RunState(Vector3 player, float dT);

    bool destroyed_ = false;  // a boss is destroyed once: later hits pay nothing
    detail::List<RandomLoot::RandomData> data_;
    std::vector<std::string> missedTextures_;  // reported once each (empty in the shipped game)
};

}  // namespace lf

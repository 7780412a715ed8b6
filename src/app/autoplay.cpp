#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/runtime_access.h"
#include "engine/ui/ad_overlay.h"
#include "game/combat/bomb.h"
#include "game/combat/boss.h"
#include "game/combat/fire_line.h"
#include "game/combat/fire_target.h"
#include "game/combat/money.h"
#include "game/combat/player_shooting.h"
#include "game/combat/traffic_health.h"
#include "game/menus/main_menu.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/vehicle/input_system.h"
#include "game/world/level_manager.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace lf::app {

namespace {
constexpr float kLookAhead = 100.0f;             // metres of road the bot reads ahead of the car
constexpr float kComfortable = 60.0f;            // free road it is happy with in its own lane
constexpr float kBehind = 8.0f;                  // its rays start this far behind the car's centre
constexpr float kNose = 2.5f;                    // from the car's centre to its nose
constexpr float kAlongside = 3.0f;               // a lane it crosses needs this much free road
constexpr std::uint32_t kVehicleMask = 1u << 9;  // traffic, buses, bandits and bosses
constexpr float kMaxSteer = 0.7f;                // share of full lock the bot uses
constexpr float kMaxHeading = 0.45f;             // sine of the yaw beyond which it stops steering
constexpr float kMinUpright = 0.97f;    // the car's up axis lower than this: tipped (14 degrees)
constexpr float kMinTarget = 6.0f;      // targets nearer than this are left to the rams
constexpr float kThreat = 40.0f;        // a vehicle in the car's path this near is shot first
constexpr float kPathHalfWidth = 2.2f;  // half the width of road the car sweeps
constexpr float kPickupBonus = 25.0f;   // free road a coin or a needed heal is worth
constexpr int kTidyFrames = 60;         // how often it drops what has been destroyed from its lists
constexpr float kLineReach = 2.6f;      // an enemy aim line this near a lane's centre covers it
// Free road a lane under an aim line is worth less: a bandit's line, which the car may cross
// through traffic it would rather not meet, and the boss's, whose bullets hurt far more.
constexpr float kBanditLineCost = 25.0f;
constexpr float kBossLineCost = 90.0f;
constexpr float kBombReach = 2.6f;     // a bomb this near a lane's centre blocks it
constexpr float kBossFirst = 1500.0f;  // the boss comes before bandits, after what blocks the way
}  // namespace

Autoplay& Autoplay::Install(Runtime& runtime, bool consent) {
    return runtime.AddSubsystem(std::make_unique<Autoplay>(runtime, consent));
}

void Autoplay::SceneLoaded() {
    targetLane_ = -1;
    sceneFrames_ = 0;
    rewardTried_ = false;
    pausedAway_ = false;
    backgroundVisits_ = runtime_.backgroundVisits();
    endFrames_ = 0;
    if (runtime_.scenes().activeSceneName() == "Level") ++runsPlayed_;
    // The new scene is looked at afresh, objects that survived the change included.
    lookedAt_ = 0;
    pickups_.clear();
    vehicles_.clear();
    bombs_.clear();
    boss_ = {};
    aim_ = {};
    aimLine_ = {};
    input_ = {};
    crash_ = {};
    score_ = {};
    menu_ = {};
    carBody_ = {};
}

namespace {
// A scene's single components: the first one shown, as a search by type would find it.
template <class T>
void Keep(Ref<T>& ref, GameObject& o) {
    T* c = o.GetComponent<T>();
    if (!c) return;
    T* held = ref.get();
    if (!held || !held->gameObject().activeInHierarchy()) ref = c;
}

template <class List>
void DropDestroyed(List& list) {
    std::erase_if(list, [](const auto& entry) {
        if constexpr (requires { entry.object; })
            return !entry.object;
        else
            return !entry;
    });
}
}  // namespace

void Autoplay::LookAtNewObjects() {
    const std::vector<GameObject*>& objects = runtime_.objects();
    std::size_t first = objects.size();
    while (first > 0 && RuntimeAccess::serial(*objects[first - 1]) > lookedAt_) --first;
    for (std::size_t i = first; i < objects.size(); ++i) {
        GameObject& o = *objects[i];
        if (auto* coin = o.GetComponent<Money>())
            pickups_.push_back({Ref<GameObject>(o), Ref<Money>(coin)});
        else if (o.GetComponent<HealthTrigger>())
            pickups_.push_back({Ref<GameObject>(o), {}});
        if (auto* bomb = o.GetComponent<Bomb>()) bombs_.emplace_back(bomb);
        if (auto* health = o.GetComponent<TrafficHealth>()) vehicles_.emplace_back(health);
        Keep(boss_, o);
        Keep(aim_, o);
        Keep(aimLine_, o);
        Keep(input_, o);
        Keep(score_, o);
        Keep(menu_, o);
    }
    if (!objects.empty()) lookedAt_ = std::max(lookedAt_, RuntimeAccess::serial(*objects.back()));
    if (sceneFrames_ % kTidyFrames == 0) {
        DropDestroyed(pickups_);
        DropDestroyed(vehicles_);
        DropDestroyed(bombs_);
    }
}

void Autoplay::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) return;
    LiftFinger();
    Steer(0);
    runtime_.input().ClearAxisOverride("Horizontal");
}

void Autoplay::BeginFrame(float) {
    if (!active_) return;
    ++sceneFrames_;
    if (tapCooldown_ > 0) --tapCooldown_;
    LookAtNewObjects();
    const bool lifted = LiftFinger();
    if (!ads_) ads_ = runtime_.GetSubsystem<AdOverlay>();
    if (ads_ && ads_->root()) {
        // An ad covers the game: close it once it lets itself be closed (a rewarded video is
        // watched to its end for the coins).
        if (!lifted) TapWhenShown(AdOverlay::kCloseName);
        return;
    }
    const std::string& scene = runtime_.scenes().activeSceneName();
    if (scene == "Level") {
        DriveLevel();
        if (!lifted) LeaveEndPanel();
        if (!lifted) ResumeFromPause();
    } else if (lifted) {
        return;
    } else if (scene == "Garage") {
        PlayGarage();
    } else if (scene == "Startup") {
        TapWhenShown(consent_ ? "Accept" : "Refuse");
    }
}

void Autoplay::DriveLevel() {
    LevelManager* manager = LevelManager::Instance(runtime_);
    Transform* car = manager ? manager->player.get() : nullptr;
    if (!car || manager->carSpawnPos.size() < 2) return;

    const auto& lanes = manager->carSpawnPos;
    Vector3 p = car->position();
    int current = 0;
    for (int i = 1; i < int(lanes.size()); ++i)
        if (std::fabs(lanes[i].x - p.x) < std::fabs(lanes[current].x - p.x)) current = i;
    if (targetLane_ < 0) targetLane_ = current;

    // Free road in each lane from the car's nose, read by a ray along the lane that starts
    // behind the car: a vehicle alongside gives a negative distance.
    float clear[8] = {};
    int n = std::min<int>(int(lanes.size()), 8);
    for (int i = 0; i < n; ++i) {
        RaycastHit hit;
        Vector3 from{lanes[i].x, p.y + 0.7f, p.z - kBehind};
        float reach = kLookAhead + kBehind;
        float d = runtime_.physics().Raycast(from, Vector3::forward(), hit, reach, kVehicleMask)
                      ? hit.distance
                      : reach;
        clear[i] = d - kBehind - kNose;
    }
    BlockByBombs(p, lanes, n, clear);
    float bonus[8] = {};
    LanePickups(*car, lanes, n, clear, bonus);
    float danger[8] = {};
    LaneDanger(p, lanes, n, danger);
    for (int i = 0; i < n; ++i) bonus[i] -= danger[i];
    if (clear[targetLane_] < kComfortable || bonus[targetLane_] <= 0) {
        // The lane with the most free road, preferring short moves; the lanes on the way must
        // have nothing alongside the car.
        int best = targetLane_;
        float bestScore =
            clear[targetLane_] + bonus[targetLane_] - 6.0f * float(std::abs(targetLane_ - current));
        for (int i = 0; i < n; ++i) {
            float score = clear[i] + bonus[i] - 6.0f * float(std::abs(i - current));
            int step = i > current ? 1 : -1;
            for (int j = current + step; i != current; j += step) {
                if (clear[j] < kAlongside) score = -100;
                if (j == i) break;
            }
            if (score > bestScore + 4.0f) {
                best = i;
                bestScore = score;
            }
        }
        targetLane_ = best;
    }

    float dx = lanes[targetLane_].x - p.x;
    float sideways = 0;
    if (!carBody_ || &carBody_->gameObject() != &car->gameObject())
        carBody_ = car->gameObject().GetComponent<Rigidbody>();
    if (Rigidbody* body = carBody_.get()) sideways = body->velocity().x;
    // Steer towards the lane, damped by the sideways speed so the car settles on it.
    float steer = std::clamp(0.3f * dx - 0.15f * sideways, -kMaxSteer, kMaxSteer);
    if (std::fabs(dx) < 0.4f && std::fabs(sideways) < 1.0f) steer = 0;
    // Turned far off the road's direction (after a crash), or tipped onto its tail or side:
    // let go, so the car straightens and levels itself, rather than pinning it against a wall
    // or crawling along on its rear bumper for the rest of the run.
    if (std::fabs(car->forward().x) > kMaxHeading || car->up().y < kMinUpright) steer = 0;
    Steer(steer);
    Aim(*car);
}

// Coins still to collect and, while the car is hurt, health pick-ups: what they are worth to a
// lane whose road is free up to them.
void Autoplay::LanePickups(Transform& car, const std::vector<Vector3>& lanes, int n,
                           const float* clear, float* bonus) {
    const Vector3 p = car.position();
    if (!crash_ || &crash_->gameObject() != &car.gameObject())
        crash_ = car.gameObject().GetComponent<FrontCrash>();
    const FrontCrash* crash = crash_.get();
    const bool hurt = crash && crash->totalHealth < crash->totalHealthTemp;
    for (const Pickup& pickup : pickups_) {
        GameObject* o = pickup.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        if (pickup.coin) {
            if (!pickup.coin->enabled()) continue;
        } else if (!hurt) {
            continue;
        }
        const Vector3 at = o->transform().position();
        const float ahead = at.z - p.z;
        if (ahead < 4 || ahead > kComfortable) continue;
        for (int i = 0; i < n; ++i)
            if (std::fabs(lanes[i].x - at.x) < 1.6f && clear[i] > ahead + 4)
                bonus[i] += kPickupBonus;
    }
}

// A bomb ahead cuts the free road of the lanes its fuse reaches.
void Autoplay::BlockByBombs(Vector3 p, const std::vector<Vector3>& lanes, int n, float* clear) {
    for (const Ref<Bomb>& ref : bombs_) {
        const Bomb* bomb = Shown(ref);
        if (!bomb) continue;
        const Vector3 at = bomb->transform().position();
        const float ahead = at.z - p.z - kNose - kBombReach;
        if (at.z - p.z < -kNose) continue;
        for (int i = 0; i < n; ++i)
            if (std::fabs(lanes[i].x - at.x) < kBombReach) clear[i] = std::min(clear[i], ahead);
    }
}

// Where an enemy's aim line crosses the car's distance along the road: a lane under it costs.
void Autoplay::LaneDanger(Vector3 p, const std::vector<Vector3>& lanes, int n, float* danger) {
    const auto mark = [&](float x, float cost) {
        for (int i = 0; i < n; ++i)
            if (std::fabs(lanes[i].x - x) < kLineReach) danger[i] = std::max(danger[i], cost);
    };
    for (const Ref<TrafficHealth>& ref : vehicles_) {
        const TrafficHealth* health = Shown(ref);
        PlayerShooting* gun = health && health->bandit ? health->shooter.get() : nullptr;
        if (!gun || !gun->isActiveAndEnabled()) continue;
        const Vector3 g = gun->transform().position();
        const Vector3 t = gun->banditTarget;
        // Engaged: the car within reach behind the bandit, where the line turns towards it.
        if ((p - g).sqrMagnitude() >= gun->range * gun->range || p.z >= g.z || t.z >= g.z) continue;
        const float s = (p.z - g.z) / (t.z - g.z);
        if (s > 0 && s <= 1) mark(g.x + (t.x - g.x) * s, kBanditLineCost);
    }
    Boss* boss = Shown(boss_);
    if (!boss || boss->destroyed()) return;
    if (LineRenderer* line = boss->fireLine.get(); line && line->enabled())
        mark(boss->aimTarget.x, kBossLineCost);
}

// Lays the aim line on the most valuable vehicle ahead: the nearest bandit, else the nearest
// car in the lanes, through the same stick a thumb would move.
void Autoplay::Aim(Transform& car) {
    const FireTarget* aim = Shown(aim_);
    const FireLine* line = Shown(aimLine_);
    Transform* muzzle = line ? line->line.get() : nullptr;
    if (!aim || !muzzle || aim->max == aim->min) return;
    const Vector3 from = muzzle->position();
    const float reachZ = car.position().z + aim->distance;
    Transform* best = nullptr;
    float bestScore = 1e9f;
    // Every vehicle shown is on the road.
    for (const Ref<TrafficHealth>& ref : vehicles_) {
        TrafficHealth* health = Shown(ref);
        if (!health || health->destroyed()) continue;
        Transform* t = &health->transform();
        const float ahead = t->position().z - from.z;
        if (ahead < kMinTarget || t->position().z > reachZ - 2) continue;
        // What blocks the car's way comes first, then bandits, then the nearest.
        const bool inPath = std::fabs(t->position().x - car.position().x) < kPathHalfWidth;
        float score = ahead;
        if (inPath && ahead < kThreat)
            score -= 2000;
        else if (health->bandit)
            score -= 1000;
        else if (inPath)
            score -= 500;
        if (score < bestScore) {
            bestScore = score;
            best = t;
        }
    }
    // The boss, once it is within the gun's reach, unless something blocks the car's way.
    if (Boss* boss = Shown(boss_); boss && !boss->destroyed() && bestScore > -2000) {
        const Vector3 b = boss->transform().position();
        const float ahead = b.z - from.z;
        if (ahead >= kMinTarget && b.z < reachZ - 2 && ahead - kBossFirst < bestScore) {
            bestScore = ahead - kBossFirst;
            best = &boss->transform();
        }
    }
    float x = 0.5f * (aim->min + aim->max);
    if (best) {
        // The line runs from the muzzle to the aim point; through the target's centre it must
        // reach this far across at the aim point's distance.
        const Vector3 v = best->position();
        x = from.x + (v.x - from.x) * (reachZ - from.z) / (v.z - from.z);
    }
    const float t = std::clamp((x - aim->min) / (aim->max - aim->min), 0.0f, 1.0f);
    runtime_.input().SetVirtualAxis("Horizontal", t * 2 - 1, true);
}

void Autoplay::Steer(float value) {
    InputSystem* input = Shown(input_);
    if (input && input->controllType == ControllType::Mobile) {
        if (value != 0) {
            input->HoldSteer(value);
            holding_ = true;
            held_ = value;
        } else if (holding_) {
            input->ReleaseSteer(held_);
            holding_ = false;
        }
        return;
    }
    // Keyboard control: the bot holds the arrow keys as a player would.
    runtime_.input().SetAxisOverride("Horizontal",
                                     value > 0.2f ? 1.0f : (value < -0.2f ? -1.0f : 0.0f));
}

}  // namespace lf::app

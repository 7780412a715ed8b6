#include "game/world/level_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/combat/player_shooting.h"
#include "game/core/analytics_events.h"
#include "game/core/bandit_params.h"
#include "game/run/score_manager.h"
#include "game/world/object_pooler.h"
#include "game/world/traffic_car.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/stats.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {

namespace {

constexpr float kLevelTimeScale = 2;
constexpr int kBanditChanceMin = 60;  // c is drawn from [60, 100)
constexpr int kBanditChanceCost = 100;
constexpr int kBanditChanceGain = 6;  // per ordinary vehicle
constexpr int kBusChance = 5;         // d from [0, 5): a bus on 0
constexpr int kBusEvery = 4;          // and whenever counterCar is a multiple of 4
constexpr int kLaneJitter = 10;       // k from [-10, 10)
constexpr std::size_t kExpectedOnRoad = 64;
// A standing vehicle is not placed where a car of its lane would close to this gap (centre to
// centre: two cars' half-lengths) sooner than this many seconds after the player's car passes.
constexpr float kCatchGap = 5;
constexpr float kCatchMargin = 1;
// How far behind a standing vehicle no car is placed: a car starting from rest covers about
// this much before the player's car, coming from the spawn distance, gets there.
constexpr float kClearBehindStanding = 30;

void ShowHandle(Slider* bar, bool shown) {
    if (!bar) return;
    if (RectTransform* handle = bar->handleRect.get()) handle->gameObject().SetActive(shown);
}

}  // namespace

LevelManager* LevelManager::Instance(Engine& engine) {
    return engine.SceneInstance<LevelManager>();
}

// ------------------------------------------------------------------------------- creation

void LevelManager::Awake() {
    engine().time().setTimeScale(kLevelTimeScale);
    const BanditParams& params = BanditParams::Instante(engine());
    level = params.CurrentLevel(engine().prefs());
    StartTitle(params);
    StartBars(params);
    // Here, while the scene loads, so that its first frame of play allocates nothing.
    BuildStatKeys();
    carsInScene.reserve(kExpectedOnRoad);
    line_.reserve(4);
    // The run's figures start afresh with every level scene (a retry too).
    engine().stats().Set("kills", 0);
    engine().stats().Set("destroyed", 0);
    engine().stats().Set("bosses", 0);
    engine().stats().Set("waves", 1);
}

void LevelManager::StartTitle(const BanditParams& params) {
    const bool freeRide = params.IsFreeRide(engine().prefs());
    // The headless summary's "level": 1-based, and one past the last row in FREE RIDE.
    engine().stats().Set("level", freeRide ? params.levelCount() + 1 : level + 1);
    if (kilometers) kilometers->SetActive(freeRide);
    if (freeRide) {
        engine().analytics().CustomEvent(AnalyticsEvents::LevelFreeRideStart);
        if (levelText) levelText->SetPhrase("FREE RIDE");
        return;
    }
    engine().analytics().CustomEvent(FormatEventName(AnalyticsEvents::LevelStart, level + 1));
    if (levelText) levelText->SetPhrase("Level {0}", {level + 1});
}

void LevelManager::StartBars(const BanditParams& params) {
    if (Slider* bar = valueToBoss.get()) {
        bar->setMaxValue(static_cast<float>(WaveKillTarget(params.Level(level))));
        bar->setValue(0);
        ShowHandle(bar, true);
    }
    ShowHandle(valueToWin.get(), false);
}

void LevelManager::Start() {
    // Pools named after the manager woke (a test that fills it on a live object) get their keys.
    if (carStatKeys_.size() != cars.size() || busStatKeys_.size() != bus.size() ||
        !banditStatKey_.ends_with(bandit))
        BuildStatKeys();
    if (cars.empty()) engine().log().Error("LevelManager: the scene lists no traffic car pools");
}

// Built once, and each figure made at 0, so counting a spawn in play allocates nothing.
void LevelManager::BuildStatKeys() {
    carStatKeys_.clear();
    busStatKeys_.clear();
    for (const std::string& tag : cars) carStatKeys_.push_back("spawned." + tag);
    for (const std::string& tag : bus) busStatKeys_.push_back("spawned." + tag);
    banditStatKey_ = "spawned." + bandit;
    Stats& stats = engine().stats();
    for (const std::string& key : carStatKeys_) stats.Add(key, 0);
    for (const std::string& key : busStatKeys_) stats.Add(key, 0);
    stats.Add(banditStatKey_, 0);
}

void LevelManager::InitZ(Transform& pl) {
    player = pl;
    disZ = pl.position().z;
    startZ_ = disZ;
}

void LevelManager::InitPointSpawn(const std::vector<Ref<Transform>>& pos,
                                  const Ref<Transform>& bossAnchor) {
    carSpawnPos.clear();
    for (const Ref<Transform>& anchor : pos) {
        if (!anchor) engine().log().Error("LevelManager: a lane anchor is missing");
        carSpawnPos.push_back(anchor ? anchor->position() : Vector3::zero());
    }
    bossSpawnPos = bossAnchor ? bossAnchor->position() : Vector3::zero();
    // The anchors stand just above the road: the lowest of them is its surface.
    roadSurfaceY_ = carSpawnPos.empty() ? 0.0f : carSpawnPos[0].y;
    for (const Vector3& a : carSpawnPos) roadSurfaceY_ = std::min(roadSurfaceY_, a.y);
}

void LevelManager::RoadEndsAt(float z) {
    roadEndZ_ = z;
}

// ------------------------------------------------------------------------------- each frame

void LevelManager::Update() {
    Transform* car = player.get();
    if (!car) return;
    SpawnCar();
    CarDistance();
    engine().stats().Set("distance", car->position().z - startZ_);
}

void LevelManager::SpawnCar() {
    const float z = player->position().z;
    // Distance beyond the step is not carried over: the next tick counts from here.
    if (!(z - disZ > timerDistance)) return;
    disZ = z;
    const BanditParams& params = BanditParams::Instante(engine());
    if (bossSpawn) {
        if (counterBoss < kBossTick) {
            ++counterBoss;
        } else if (!bossCreated) {
            bossCreated = true;
            SpawnBoss(params);
        }
        return;
    }
    const int r = engine().random().Range(0, 100);
    for (Vector3 position : RandomLine(PatternGroup(r)))
        if (!SpotTaken(position)) SpawnAt(position, params);
}

// A vehicle placed inside another is thrown out of it by the physics, and where the car
// pushes a jam ahead of it every tick would add to the pile: such a lane gets nothing. Nor does
// the stretch of lane behind a standing vehicle, where a car would start only to run into it
// (the spots' jitter can put a later spot behind an earlier one).
bool LevelManager::SpotTaken(Vector3 position) const {
    for (const CarOnRoad& entry : carsInScene) {
        if (!StillOurs(entry)) continue;
        const Vector3 p = entry.carTrans->position();
        if (std::fabs(p.x - position.x) >= kSpotHalfWidth) continue;
        if (std::fabs(p.z - position.z) < kSpotHalfLength) return true;
        if (p.z > position.z && p.z - position.z < kClearBehindStanding && Standing(entry))
            return true;
    }
    return false;
}

bool LevelManager::Standing(const CarOnRoad& entry) {
    const TrafficCar* drive = entry.carTrans->gameObject().GetComponent<TrafficCar>();
    return drive && !drive->isActive;
}

// A vehicle that stands in its lane (a broken-down van) collects every car of that lane behind
// it: they drive into it and each other and the player meets a wall of them, a heap of contacts
// for the physics too. So it is placed only where the lane's traffic between the player and the
// spot, at the speeds it drives now, reaches it no sooner than just after the player's car does.
bool LevelManager::WouldGatherTraffic(Vector3 spot) const {
    const float carZ = player->position().z;
    const Rigidbody* carBody = player->gameObject().GetComponent<Rigidbody>();
    const float carSpeed = carBody ? carBody->velocity().z : 0.0f;
    const float passedIn = carSpeed > 0 ? (spot.z - carZ) / carSpeed + kCatchMargin
                                        : std::numeric_limits<float>::infinity();
    for (const CarOnRoad& entry : carsInScene) {
        if (!StillOurs(entry)) continue;
        const Vector3 p = entry.carTrans->position();
        if (std::fabs(p.x - spot.x) >= kSpotHalfWidth || p.z >= spot.z || p.z < carZ) continue;
        const Rigidbody* body = entry.carTrans->gameObject().GetComponent<Rigidbody>();
        const float speed = body ? body->velocity().z : 0.0f;
        if (speed > 0 && (spot.z - kCatchGap - p.z) / speed < passedIn) return true;
    }
    return false;
}

const std::vector<std::string>& LevelManager::PatternGroup(int r) const {
    if (r <= 14) return spawnPos_0;
    if (r <= 44) return spawnPos_1;
    if (r <= 79) return spawnPos_2;
    return spawnPos_3;
}

const std::vector<Vector3>& LevelManager::RandomLine(const std::vector<std::string>& s) {
    line_.clear();
    if (s.empty()) return line_;
    Random& random = engine().random();
    const std::string& pattern =
        s[static_cast<std::size_t>(random.Range(0, static_cast<int>(s.size())))];
    const float ahead = player->position().z + distanceToSpawn;
    const std::size_t lanes = std::min(pattern.size(), carSpawnPos.size());
    for (std::size_t i = 0; i < lanes; ++i) {
        if (pattern[i] != '1') continue;
        const Vector3 a = carSpawnPos[i];
        const int k = random.Range(-kLaneJitter, kLaneJitter);
        line_.push_back({a.x, a.y, a.z + ahead + static_cast<float>(k)});
    }
    return line_;
}

void LevelManager::SpawnAt(Vector3 position, const BanditParams& params) {
    const BanditParams::LevelData& row = params.Level(level);
    if (counterBandit < row.banditsValue) {
        const int c = engine().random().Range(kBanditChanceMin, 100);
        if (banditChance >= c) {
            ++counterBandit;
            banditChance -= kBanditChanceCost;
            TakeVehicle(bandit, position, banditStatKey_);
            return;
        }
    }
    SpawnOrdinary(position, params);
    banditChance += kBanditChanceGain;
}

// A bus needs the row's permission and a car right before it; then one chance in five, or
// certainty on every fourth car.
void LevelManager::SpawnOrdinary(Vector3 position, const BanditParams& params) {
    Random& random = engine().random();
    bool isBus = false;
    if (params.Level(level).busSpawn && busSpawn && !bus.empty()) {
        const int d = random.Range(0, kBusChance);
        isBus = d == 0 || counterCar % kBusEvery == 0;
    }
    if (isBus) {
        const auto i = static_cast<std::size_t>(random.Range(0, static_cast<int>(bus.size())));
        busSpawn = false;
        TakeVehicle(bus[i], position, busStatKeys_[i]);
        return;
    }
    if (cars.empty()) return;
    const auto i = static_cast<std::size_t>(random.Range(0, static_cast<int>(cars.size())));
    busSpawn = true;
    ++counterCar;
    TakeVehicle(cars[i], position, carStatKeys_[i]);
}

void LevelManager::TakeVehicle(const std::string& tag, Vector3 position, std::string_view statKey) {
    ObjectPooler* pooler = ObjectPooler::Instance(engine());
    GameObject* vehicle =
        pooler ? pooler->SpawnFromPool(tag, position, Quaternion::identity()) : nullptr;
    if (!vehicle) return;
    const TrafficCar* drive = vehicle->GetComponent<TrafficCar>();
    if (drive && !drive->isActive && WouldGatherTraffic(position)) {
        pooler->ReturnInPool(tag, *vehicle);
        return;
    }
    PooledObject* member = vehicle->GetComponent<PooledObject>();
    carsInScene.emplace_back(tag, vehicle->transform(), member ? member->handOuts() : 0u,
                             Ref<PooledObject>(member));
    engine().stats().Add(statKey);
}

void LevelManager::SpawnBoss(const BanditParams& params) {
    const BanditParams::LevelData& row = params.CurrentRow(engine().prefs());
    const int count = static_cast<int>(bosses.size());
    const int index = row.car == BanditParams::Cars::Random ? engine().random().Range(0, count)
                                                            : static_cast<int>(row.car);
    if (index >= count || !bosses[static_cast<std::size_t>(index)]) {
        engine().log().Error("LevelManager: no boss template for the level's boss " +
                             std::string(BanditParams::CarName(row.car)));
        return;
    }
    Vector3 at = bossSpawnPos;
    at.z += player->position().z + distanceToSpawn;
    boss =
        engine().Instantiate(*bosses[static_cast<std::size_t>(index)], at, Quaternion::identity());
}

// A vehicle destroyed in combat goes back to its pool without us; once given back (and maybe
// handed out again, to us or anyone) the entry no longer owns the object and is dropped.
bool LevelManager::StillOurs(const CarOnRoad& entry) const {
    Transform* t = entry.carTrans.get();
    if (!t) return false;
    const PooledObject* member = entry.member.get();
    if (!member) return t->gameObject().activeSelf();
    return !member->queued() && member->handOuts() == entry.handOuts;
}

// Behind the car, fallen through or off the road, or driven beyond its streamed end: none of
// these comes back into play, and a pool that never gets them back grows for the whole run.
bool LevelManager::LeftTheRoad(Vector3 position, float carZ) const {
    return position.z - carZ < -kRecycleBehind || position.y < roadSurfaceY_ - kFallenBelow ||
           position.z > roadEndZ_;
}

void LevelManager::CarDistance() {
    const float carZ = player->position().z;
    ObjectPooler* pooler = ObjectPooler::Instance(engine());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < carsInScene.size(); ++i) {
        CarOnRoad& entry = carsInScene[i];
        if (!StillOurs(entry)) continue;
        if (LeftTheRoad(entry.carTrans->position(), carZ)) {
            if (entry.carTag == bandit) FreeBanditSlot(entry.carTrans->gameObject());
            if (pooler) pooler->ReturnInPool(entry.carTag, entry.carTrans->gameObject());
            continue;
        }
        if (kept != i) carsInScene[kept] = std::move(entry);
        ++kept;
    }
    carsInScene.erase(carsInScene.begin() + static_cast<std::ptrdiff_t>(kept), carsInScene.end());
}

// A bandit holds its slot until it falls behind the player or is destroyed. One thrown off the
// road or carried beyond its far end gives the slot back as it goes, once per arming: else the
// slots would run out, no bandit would come again and the wave could never be finished.
void LevelManager::FreeBanditSlot(GameObject& vehicle) {
    PlayerShooting* gun = vehicle.GetComponentInChildren<PlayerShooting>(true);
    if (!gun || !gun->bandit || gun->checkD) return;
    gun->checkD = true;
    --counterBandit;
}

// ------------------------------------------------------------------------------- waves

void LevelManager::CheckScore(bool banditKilled) {
    Stats& stats = engine().stats();
    stats.Add("destroyed");
    if (banditKilled) {
        stats.Add("kills");
        if (auto* score = engine().FindObjectOfType<ScoreManager>()) score->AddBanditKill();
    }
    if (stop) return;
    if (banditKilled) ++counterDestroy;
    if (Slider* bar = valueToBoss.get()) bar->setValue(static_cast<float>(counterDestroy));
    const BanditParams::LevelData& row = BanditParams::Instante(engine()).Level(level);
    if (counterDestroy != WaveKillTarget(row)) return;
    stop = true;
    if (!row.bossSpawn) {
        if (auto* score = engine().FindObjectOfType<ScoreManager>()) score->Finish(true);
        return;
    }
    bossSpawn = true;
    ShowHandle(valueToBoss.get(), false);
    ShowHandle(valueToWin.get(), true);
}

void LevelManager::ToWin(float d) {
    if (Slider* bar = valueToWin.get()) bar->setNormalizedValue(d);
}

void LevelManager::Repeat() {
    engine().stats().Add("waves");
    bossCreated = false;
    stop = false;
    counterBoss = 0;
    bossSpawn = false;
    counterBandit = 0;
    counterDestroy = 0;
    if (Slider* bar = valueToBoss.get()) {
        bar->setValue(0);
        ShowHandle(bar, true);
    }
    if (Slider* bar = valueToWin.get()) {
        bar->setValue(0);
        ShowHandle(bar, false);
    }
}

}  // namespace lf

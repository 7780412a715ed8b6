#pragma once
// The level scene's manager. Spawning side: every timerDistance units the player car covers, a
// random lane pattern of cars, buses and bandits is taken from the pools distanceToSpawn ahead
// (a standing vehicle only where its lane's traffic would not pile up behind it), and vehicles
// more than 30 units behind go back to their pools; in boss mode the level's boss
// truck is raised on the fourth spawn tick. Progress side: bandit kills fill the wave's bar;
// the target raises the boss (or wins a level without one), whose damage fills the boss bar.
// Creation: time scale 2, the level title, the start
// event, the kilometre display (FREE RIDE only) and the two progress bars.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace lf {

class Slider;
class Text;
class BanditParams;
class PooledObject;

class LevelManager : public Component {
  public:
    // A vehicle this spawner placed. The tag views one of the manager's own tag strings
    // (cars, bus, bandit), which the scene sets once.
    struct CarOnRoad {
        CarOnRoad(std::string_view tag, Ref<Transform> trans, std::uint32_t handOut = 0,
                  Ref<PooledObject> pooled = {})
            : carTrans(std::move(trans)),
              carTag(tag),
              handOuts(handOut),
              member(std::move(pooled)) {}
        Ref<Transform> carTrans;
        std::string_view carTag;
        std::uint32_t handOuts;  // the pool's hand-out count when taken: tells a reused object
        // Its pool membership, found once when taken rather than every frame.
        Ref<PooledObject> member;
    };

    // ---- spawning, set in the scene ----
    std::vector<std::string> cars;      // pool tags of ordinary traffic cars
    std::vector<std::string> bus;       // pool tags of buses
    std::string bandit;                 // pool tag of the bandit car
    std::vector<const Prefab*> bosses;  // indexed by a level row's car
    float distanceToSpawn = 40;
    float timerDistance = 10;

    // ---- spawning state ----
    int level = 0;
    Ref<Transform> player;
    float disZ = -1;
    std::vector<Vector3> carSpawnPos;
    Vector3 bossSpawnPos;
    std::vector<std::string> spawnPos_0{"0000"};
    std::vector<std::string> spawnPos_1{"1000", "0100", "0010", "0001"};
    std::vector<std::string> spawnPos_2{"1100", "1010", "1001", "0110", "0101", "0011"};
    std::vector<std::string> spawnPos_3{"1110", "1101", "1011", "0111"};
    int counterCar = 0;
    int counterBandit = 0;
    int banditChance = 0;
    bool busSpawn = false;
    bool bossSpawn = false;
    int counterBoss = 0;
    bool bossCreated = false;
    Ref<GameObject> boss;  // the boss of the current wave while it lives
    std::vector<CarOnRoad> carsInScene;

    // ---- progress, set in the scene ----
    Ref<Slider> valueToBoss;  // bandit kills of the wave
    Ref<Slider> valueToWin;   // share of the boss's health taken
    Ref<Text> levelText;
    Ref<GameObject> kilometers;  // shown only in FREE RIDE
    int counterDestroy = 0;
    bool stop = false;

    static LevelManager* Instance(Engine& engine);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Registers the player car; spawn ticks count from its z now.
    void InitZ(Transform& pl);
    // Registers the lane anchors (world positions, in order) and the boss anchor.
    void InitPointSpawn(const std::vector<Ref<Transform>>& pos, const Ref<Transform>& bossAnchor);

    // One spawn tick when the car has covered the step since the last one.
    void SpawnCar();
    // Gives back the vehicles more than kRecycleBehind units behind the car, and those that
    // have left the road: more than kFallenBelow under its surface, or beyond its far end.
    void CarDistance();
    // The road streamer reports the far end (world z) of each piece it places.
    void RoadEndsAt(float z);
    float roadEndZ() const { return roadEndZ_; }
    // Positions of one pattern of the group, in lane order. The returned list is reused by the
    // next call.
    const std::vector<Vector3>& RandomLine(const std::vector<std::string>& s);

    // A destroyed vehicle: bandits count towards the wave's kill target. Meeting it raises the
    // boss, or wins a level without one.
    void CheckScore(bool banditKilled);
    // The boss bar, 0 (empty) to 1 (full).
    void ToWin(float d);
    // Starts the next wave (second boss, or the next boss of FREE RIDE).
    void Repeat();

    static constexpr float kRecycleBehind = 30;
    static constexpr float kFallenBelow = 5;
    // A spawn spot is taken while a vehicle of ours is this close to it: within its lane
    // (lanes are 4 wide) and a bus's half-length along the road.
    static constexpr float kSpotHalfWidth = 2;
    static constexpr float kSpotHalfLength = 7;
    static constexpr int kBossTick = 3;  // ticks counted in boss mode before the boss comes

  private:
    const std::vector<std::string>& PatternGroup(int r) const;
    void SpawnBoss(const BanditParams& params);
    void SpawnAt(Vector3 position, const BanditParams& params);
    void TakeVehicle(const std::string& tag, Vector3 position, std::string_view statKey);
    void SpawnOrdinary(Vector3 position, const BanditParams& params);
    bool StillOurs(const CarOnRoad& entry) const;
    // Whether traffic of the spot's lane would pile up behind a vehicle standing there.
    bool WouldGatherTraffic(Vector3 spot) const;
    // A vehicle that does not drive itself (a broken-down van).
    static bool Standing(const CarOnRoad& entry);
    void StartTitle(const BanditParams& params);
    void StartBars(const BanditParams& params);
    void BuildStatKeys();

    bool LeftTheRoad(Vector3 position, float carZ) const;
    void FreeBanditSlot(GameObject& vehicle);
    bool SpotTaken(Vector3 position) const;

    float startZ_ = 0;
    float roadSurfaceY_ = 0;
    float roadEndZ_ = std::numeric_limits<float>::infinity();  // until the road reports
    std::vector<Vector3> line_;
    std::vector<std::string> carStatKeys_;
    std::vector<std::string> busStatKeys_;
    std::string banditStatKey_;
};

}  // namespace lf

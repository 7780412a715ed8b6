#pragma once
// The tuning asset "BanditParams": global combat rhythm, the garage's upgrade tables, paint
// lists and the level table. Loaded once from data/BanditParams.json, validated field by field,
// and shared read-only for the life of the process.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data.h"
#include "platform/math.h"
#include "platform/render.h"

namespace lf {

class Engine;
class Prefs;
class Random;

class BanditParams {
  public:
    // Which road set a level is played on.
    enum class Maps : int { City = 0, Desert = 1, Jungle = 2 };
    // Which boss truck a level raises: an index into the spawner's boss list, or Random.
    enum class Cars : int { Gelic = 0, RR = 1, BMW = 2, Random = 3 };

    // One row of the level table; row i is level i + 1 as the player sees it.
    struct LevelData {
        int killForWin = 0;
        float hpBossChange = 0;
        float hpBanditChange = 0;
        int banditsValue = 0;
        float playerSpeedChange = 0;
        float banditDamageChange = 0;
        int coinsForBandit = 0;
        int coinsForBoss = 0;
        int coinsForTrafic = 0;
        bool busSpawn = true;
        bool bossSpawn = true;
        bool doubleBoss = false;
        bool bortDeath = true;
        float bombTimer = 3;
        float speedAim = 1;
        float speedMove = 1;
        bool moveDropBomb = false;
        bool moveAim = false;
        Maps map = Maps::City;
        Cars car = Cars::Gelic;
    };

    // The garage sells this many health steps and this many damage steps; the upgrade tables
    // hold one entry more (the car before any purchase).
    static constexpr int kGarageUpgradeSteps = 6;

    float rotateSpeed = 1;
    float attackTime = 2;
    float waitTime = 2;
    float timeBetweenBullets = 0.2f;
    float bossRotateSpeed = 1;
    float bossBetweenBul = 0.2f;
    std::vector<int> healthUpgrade;
    std::vector<int> damadeUpgrade;
    std::vector<Color> bossCarColors;
    std::vector<LevelData> levels;
    // The data file lists traffic paints as RGBA colours; the loader turns each into one shared
    // lit material, so every car painted alike shares one material (and one draw state).
    std::vector<std::shared_ptr<Material>> traffMats;

    // The asset registered with the engine's resources under "BanditParams", or null when the
    // app has not registered it (or registered something else under that name).
    static const BanditParams* Instante(Engine& engine);

    // The stored "CurrentLevel" as the game understands it: a negative value reads as 0 and a
    // value above the row count (a shorter table shipped later) as the row count, "FREE RIDE".
    int StoredLevel(Prefs& prefs) const;
    // The row to play: the stored level, or the last row in "FREE RIDE".
    int CurrentLevel(Prefs& prefs) const;
    bool IsFreeRide(Prefs& prefs) const { return StoredLevel(prefs) >= levelCount(); }
    int levelCount() const { return static_cast<int>(levels.size()); }
    const LevelData& Level(int index) const { return levels[static_cast<std::size_t>(index)]; }
    const LevelData& CurrentRow(Prefs& prefs) const { return Level(CurrentLevel(prefs)); }

    // One of bossCarColors, uniformly at random.
    Color RandomColor(Random& random) const;

    static const char* MapName(Maps m);
    static const char* CarName(Cars c);
};

// Kills that raise one boss: half the target (rounded towards zero) on a double-boss level.
int WaveKillTarget(const BanditParams::LevelData& row);

// Builds the asset from the parsed data file. On any problem returns null and sets *error to
// one message naming the file, the entry (for instance "levels[3]") and the field.
std::shared_ptr<BanditParams> LoadBanditParams(const DataValue& data, std::string fileName,
                                               std::string* error);

// Reads data/BanditParams.json through the engine's resources, validates it and registers it
// as "BanditParams". Returns false with the message in *error; the app stops with status 2.
bool RegisterBanditParams(Engine& engine, std::string* error);

}  // namespace lf

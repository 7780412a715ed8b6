#pragma once
// The tuning asset "BanditParams": global combat rhythm, the garage's upgrade tables, paint
// lists and the level table. Loaded once from data/BanditParams.json, validated field by field,
// and shared read-only for the life of the process.
//
// Every number has the range the game can play beside it (both ends allowed); a file with a
// value outside it does not load. The ranges are wide enough for any balance we would try and
// narrow enough that no value turns a position into NaN, a timer into a stall or a sum of coins
// into an overflow.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/tuning_reader.h"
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
        int killForWin = 0;  // 2 at least on a double-boss level: each boss needs half
        static constexpr IntRange killForWinRange{1, 1000};
        float hpBossChange = 0;
        static constexpr FloatRange hpBossChangeRange{0.1, 100};
        float hpBanditChange = 0;
        static constexpr FloatRange hpBanditChangeRange{0.1, 100};
        int banditsValue = 0;
        // A wave is won by bandit kills (killForWin is at least 1): with no bandit in play
        // none would ever come.
        static constexpr IntRange banditsValueRange{1, 20};
        float playerSpeedChange = 0;  // engine power: the car stays on its wheels at 3
        static constexpr FloatRange playerSpeedChangeRange{0.25, 3};
        float banditDamageChange = 0;
        static constexpr FloatRange banditDamageChangeRange{0, 100};
        // Coins go into one 32-bit total: even a million per boss takes 2000 wins to fill it.
        int coinsForBandit = 0;
        static constexpr IntRange coinsForBanditRange{0, 100000};
        int coinsForBoss = 0;
        static constexpr IntRange coinsForBossRange{0, 1000000};
        int coinsForTrafic = 0;
        static constexpr IntRange coinsForTraficRange{0, 100000};
        bool busSpawn = true;
        bool bossSpawn = true;
        bool doubleBoss = false;
        bool bortDeath = true;
        float bombTimer = 3;  // seconds
        static constexpr FloatRange bombTimerRange{0.1, 60};
        float speedAim = 1;  // the aim phases are divided by it
        static constexpr FloatRange speedAimRange{0.1, 10};
        float speedMove = 1;
        static constexpr FloatRange speedMoveRange{0, 10};
        bool moveDropBomb = false;
        bool moveAim = false;
        Maps map = Maps::City;
        Cars car = Cars::Gelic;
    };

    // The garage sells this many health steps and this many damage steps; the upgrade tables
    // hold one entry more (the car before any purchase).
    static constexpr int kGarageUpgradeSteps = 6;

    // Seconds and units per second of game time. A gun fires at most once per fixed step
    // (0.02 s), so a shorter interval would only read as faster than it is.
    float rotateSpeed = 1;
    static constexpr FloatRange rotateSpeedRange{0.05, 50};
    float attackTime = 2;
    static constexpr FloatRange attackTimeRange{0.1, 60};
    float waitTime = 2;
    static constexpr FloatRange waitTimeRange{0, 60};
    float timeBetweenBullets = 0.2f;
    static constexpr FloatRange timeBetweenBulletsRange{0.02, 10};
    float bossRotateSpeed = 1;
    static constexpr FloatRange bossRotateSpeedRange{0, 50};
    float bossBetweenBul = 0.2f;
    static constexpr FloatRange bossBetweenBulRange{0.02, 10};
    // Health and damage per upgrade step (the garage's steps, plus the car before any).
    std::vector<int> healthUpgrade;
    std::vector<int> damadeUpgrade;
    static constexpr IntRange upgradeValueRange{1, 1000000};
    std::vector<Color> bossCarColors;
    std::vector<LevelData> levels;
    // The data file lists traffic paints as RGBA colours; the loader turns each into one shared
    // lit material, so every car painted alike shares one material (and one draw state).
    std::vector<std::shared_ptr<Material>> traffMats;

    // The resources' name of the asset.
    static constexpr const char* kAssetName = "BanditParams";
    // The asset registered with the engine's resources under kAssetName. The app registers
    // it before the first scene (RegisterBanditParams; a file missing or broken stops the start
    // with status 2), so every component may read it without a check. A program
    // that never registered it (or registered something else under the name) cannot play a
    // level: the call logs why and ends the process with status 2, as broken data does at start.
    static const BanditParams& Instante(Engine& engine);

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

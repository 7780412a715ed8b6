#pragma once
// The road streamer: picks the road set of the level's map, places the first piece, hands its
// lane and boss anchors to the spawner, and appends the next piece of the cycle whenever a
// piece's NextTrigger asks for it.

#include <string>
#include <vector>

#include "game/core/bandit_params.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace lf {

class SettingsLoader : public Component {
  public:
    // One road set per map.
    struct LevelRoads {
        BanditParams::Maps map = BanditParams::Maps::City;
        std::string defaultRoad;               // the first piece; carries SpawnCars
        std::vector<std::string> roadPrefabs;  // appended in turn
    };

    std::vector<LevelRoads> maps;
    int level = 0;  // the stored "CurrentLevel", read at creation
    LevelRoads lr;
    std::vector<const Prefab*> roadPrefs;  // loaded from lr.roadPrefabs, same order
    int roadIndex = 0;                     // the last appended template

    static SettingsLoader* Instante(Engine& engine);

    void Awake() override;
    // Places the next piece right after the piece rooted at root (they overlap by 5 units).
    void NewRoad(Transform& root);

    static constexpr float kPieceOverlap = 5;

  private:
    bool ChooseRoadSet();
    void PlaceFirstPiece();
    void LoadRoadTemplates();
    void ReportRoadEnd(Transform& root);
};

}  // namespace lf

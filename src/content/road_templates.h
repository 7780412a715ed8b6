#pragma once
// The road piece templates of the three maps: a long first piece with the lane and boss
// anchors, and three appended pieces per map that the road streamer cycles through.

#include <string>

#include "content/road_models.h"

namespace lf {
class Resources;
}

namespace lf::content {

// "Road_City_Start" for variant -1, "Road_City_A" .. "Road_City_C" for 0 .. 2.
std::string RoadPieceName(MapTheme map, int variant);

void RegisterRoadTemplates(Resources& resources);

}  // namespace lf::content

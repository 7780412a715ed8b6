#pragma once
// The sky, fog and light of each map. The first road piece of a map carries a MapAtmosphere, so
// the look follows whichever road set the level (or a random FREE RIDE) is played on.

#include "content/road_models.h"
#include "platform/object.h"
#include "platform/render.h"

namespace lf::content {

RenderSettings AtmosphereFor(MapTheme map);

class MapAtmosphere : public Component {
  public:
    MapTheme map = MapTheme::City;
    void Awake() override;
};

}  // namespace lf::content

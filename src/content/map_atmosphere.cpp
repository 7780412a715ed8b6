// Per-map render settings: a clear blue city day, a warm hazy desert, a green-blue jungle mist.
// The fog closes before the end of the streamed road, so the road always runs into the haze.
#include "content/map_atmosphere.h"

#include "platform/engine.h"

namespace lf::content {

RenderSettings AtmosphereFor(MapTheme map) {
    RenderSettings s;
    switch (map) {
        case MapTheme::City:
            s.skyColor = {0.36f, 0.58f, 0.90f};
            s.horizonColor = {0.76f, 0.83f, 0.92f};
            s.fogColor = {0.74f, 0.81f, 0.90f};
            s.ambientColor = {0.46f, 0.48f, 0.56f};
            s.lightColor = {1.0f, 0.96f, 0.88f};
            // From behind the camera, so the towers' shadows fall along the pavements rather
            // than across the lanes.
            s.lightDirection = {0.12f, -0.8f, 0.6f};
            s.fogStart = 70;
            s.fogEnd = 240;
            break;
        case MapTheme::Desert:
            s.skyColor = {0.52f, 0.64f, 0.86f};
            s.horizonColor = {0.98f, 0.82f, 0.60f};
            s.fogColor = {0.96f, 0.82f, 0.62f};
            s.ambientColor = {0.56f, 0.47f, 0.38f};
            s.lightColor = {1.0f, 0.88f, 0.70f};
            s.lightIntensity = 1.15f;
            s.lightDirection = {0.5f, -0.6f, 0.6f};
            s.fogStart = 80;
            s.fogEnd = 245;
            break;
        case MapTheme::Jungle:
            s.skyColor = {0.30f, 0.55f, 0.64f};
            s.horizonColor = {0.60f, 0.77f, 0.72f};
            s.fogColor = {0.55f, 0.71f, 0.65f};
            s.ambientColor = {0.38f, 0.48f, 0.42f};
            s.lightColor = {0.95f, 1.0f, 0.86f};
            s.lightIntensity = 0.95f;
            s.lightDirection = {-0.3f, -0.85f, 0.4f};
            s.fogStart = 35;
            s.fogEnd = 220;
            break;
    }
    return s;
}

void MapAtmosphere::Awake() {
    engine().graphics().renderSettings() = AtmosphereFor(map);
}

}  // namespace lf::content

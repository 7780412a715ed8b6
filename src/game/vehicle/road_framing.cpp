/*
 * Sets the camera's vertical field of view from the screen's shape, again in every LateUpdate, so
 * a resized or turned screen is picked up.
 */
#include "game/vehicle/road_framing.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace lf {

void RoadFraming::LateUpdate() {
    Camera* cam = GetComponent<Camera>();
    const Vector2 screen = engine().ui().screenSize();
    if (!cam || screen.x <= 0 || screen.y <= 0) return;
    const float widthSlope = Mathf::Tan(minWidthOfView * 0.5f * Mathf::Deg2Rad);
    const float heightSlope = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // On 1080 x 1920 the defaults give 0.727 against 0.445 * 1.78 = 0.79, so the view widens to
    // about 77 degrees.
    const float slope = std::max(heightSlope, widthSlope * screen.y / screen.x);
    cam->fieldOfView = 2 * Mathf::Atan(slope) * Mathf::Rad2Deg;
}

}  // namespace lf

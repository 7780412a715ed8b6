#include "game/menus/studio_camera.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace lf {

namespace {
float HalfSlope(float degrees) {
    return Mathf::Tan(degrees * 0.5f * Mathf::Deg2Rad);
}
}  // namespace

void StudioCamera::LateUpdate() {
    Camera* cam = GetComponent<Camera>();
    RectTransform* area = freeArea.get();
    const Vector2 screen = engine().ui().screenSize();
    if (!cam || !area || !area->laidOut() || screen.x <= 0 || screen.y <= 0) return;
    const Rect free = area->pixelRect();
    if (free.width <= 0 || free.height <= 0) return;
    // The view's slope per pixel: the larger of what either extent needs.
    const float perPixel = std::max(2 * HalfSlope(horizontalFieldOfView) / free.width,
                                    2 * HalfSlope(verticalFieldOfView) / free.height);
    cam->fieldOfView = 2 * Mathf::Atan(perPixel * screen.y * 0.5f) * Mathf::Rad2Deg;
    // A shift of 1 moves the view's axis half the screen's height up.
    cam->lensShift = {0, 1 - 2 * free.center().y / screen.y};
}

}  // namespace lf

#pragma once
// Markers over the bandits and the boss, on the interface, so they stand out from the traffic at
// any distance and through the haze: each enemy ahead gets one, placed over its roof and kept a
// readable size. A bandit's marker and the boss's differ in shape, not only in colour.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class Camera;
class Canvas;
class RectTransform;

class EnemyMarkers : public Component {
  public:
    // Interface rectangles anchored at the bottom left of a layer that fills the canvas,
    // pivot at their bottom centre (the point they show). Built hidden.
    std::vector<Ref<RectTransform>> bandits;
    Ref<RectTransform> boss;
    Ref<Canvas> canvas;
    float banditLift = 2.4f;  // units above a bandit's origin (its roof)
    float bossLift = 8.0f;
    float farthest = 130;  // no marker beyond (nothing is spawned farther ahead)

    void LateUpdate() override;

    // Where a point of the world lies on the canvas (canvas units, origin bottom-left), and
    // whether it lies in front of the camera and on screen.
    static bool OnCanvas(const Camera& camera, Vector3 world, Vector2 screen, float scale,
                         Vector2& out);

  private:
    bool Place(RectTransform& marker, Vector3 world, float size);
    static void Show(RectTransform& marker, bool shown);

    Ref<Camera> camera_;
};

}  // namespace lf

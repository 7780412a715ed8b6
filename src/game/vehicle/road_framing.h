#pragma once
// The chase camera's field of view on every screen: the scene's vertical view where the screen
// is wide enough, and wider on narrow screens, until the view spans at least minWidthOfView
// degrees across. So the road's width at the car stays in the picture on every phone held
// upright: the camera never follows the car sideways, and what is cut off here is cut off for
// good.

#include "platform/object.h"

namespace lf {

class RoadFraming : public Component {
  public:
    float fieldOfView = 72;     // vertical, degrees
    float minWidthOfView = 48;  // across, degrees

    void LateUpdate() override;
};

}  // namespace lf

#pragma once
// The garage's camera: frames the turntable in the part of the screen that the interface leaves
// free, centred on that part. The car fits the part's width (a side view stays between the
// arrows) and its height (on a wide screen the free part is a low band, and the gunner's head
// must stay in the picture). Tall phones see more above and below, wide screens more either
// side. Until the free part has been laid out, the camera keeps its own view.

#include "platform/object.h"

namespace lf {

class RectTransform;

class StudioCamera : public Component {
  public:
    // The view the car needs across and up the free part, in degrees.
    float horizontalFieldOfView = 28;
    float verticalFieldOfView = 17;
    Ref<RectTransform> freeArea;

    void LateUpdate() override;
};

}  // namespace lf

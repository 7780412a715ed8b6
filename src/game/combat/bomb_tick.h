#pragma once
// Blinks a bomb red: the opacity of its shared material runs down to clear and back up to
// opaque once a second of game time, starting from opaque every time the object is shown.
// Every bomb drawn with the material blinks in step.

#include "platform/object.h"

namespace lf {

class MeshRenderer;

class BombTick : public Component {
  public:
    Ref<MeshRenderer> mesh;  // found before the first frame
    float c = 1;             // opacity of the red; may pass 0 or 1 by one frame's step
    bool tick = false;       // rising

    void Start() override;
    void OnEnable() override;
    void Update() override;

    static constexpr float kSpeed = 2;  // opacity per game second
};

}  // namespace lf

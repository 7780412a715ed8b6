#pragma once
// Keeps the camera rig a fixed distance behind the player car along z (never sideways or up and
// down). Once the car is wrecked the rig glides on forward by itself.

#include "platform/object.h"
#include "platform/routine.h"

namespace lf {

class CameraFollow : public Component {
  public:
    Ref<Transform> target;  // the player car, found one frame after the level starts
    float zOffset = -14;    // negative: behind the car
    bool isFinished = false;
    bool started = false;

    void Start() override;
    void Update() override;

  private:
    Routine FindTarget();
};

}  // namespace lf

#pragma once
// The rising value text of a collected coin: back at its place whenever it is switched on, then
// floating upwards.

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class ScoreAnimation : public Component {
  public:
    float value = 0;  // rising speed, units per second of game time
    Ref<Transform> myTransform;
    Vector3 offset;  // local position when created

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace lf

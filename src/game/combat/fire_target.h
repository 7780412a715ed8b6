#pragma once
// The player's aim point: a fixed distance ahead of the car, slid across the road by the aim
// stick (the virtual axis "Horizontal").

#include "platform/object.h"

namespace lf {

class FireTarget : public Component {
  public:
    float min = 0;       // world x at full-left stick
    float max = 0;       // world x at full-right stick
    float distance = 0;  // ahead of the car along world +z
    Ref<Transform> player;

    void Update() override;
};

}  // namespace lf

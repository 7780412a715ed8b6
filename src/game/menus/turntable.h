#pragma once
// The garage's turntable: turns its object slowly about y, in real time, so that it also turns
// while the game is frozen (a window open over the garage).

#include "platform/object.h"

namespace lf {

class Turntable : public Component {
  public:
    float degreesPerSecond = 24;
    void Update() override;
};

}  // namespace lf

#pragma once
// Kept on the road pieces for level editing; it has no behaviour.

#include "platform/object.h"

namespace lf {

class RoadManager : public Component {
  public:
    int roadIndex = 0;
};

}  // namespace lf

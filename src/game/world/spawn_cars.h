#pragma once
// The spawn anchors on the first road piece: one per lane (at least four) and the boss's.

#include <vector>

#include "platform/object.h"

namespace lf {

class SpawnCars : public Component {
  public:
    std::vector<Ref<Transform>> pos;  // entry i is lane i of the spawner's patterns
    Ref<Transform> boss;
};

}  // namespace lf

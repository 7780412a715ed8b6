#pragma once
// Creates the player car where it stands, from the car chosen in the garage ("CarID"), and
// registers it with the level manager.

#include <vector>

#include "platform/object.h"
#include "platform/resources.h"

namespace lf {

class SpawnPoint : public Component {
  public:
    std::vector<const Prefab*> cars;  // player car templates, indexed by car number
    Ref<Transform> player;            // the created car

    static SpawnPoint* Instance(Engine& engine);

    void Awake() override;
};

}  // namespace lf

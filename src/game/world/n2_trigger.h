#pragma once
// A trigger volume that removes the road piece it sits on once the player car has passed it.

#include "platform/object.h"

namespace lf {

class N2Trigger : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace lf

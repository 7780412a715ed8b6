#pragma once
// A road piece's trigger that appends the next piece when the player car passes. It stays
// armed: passing it twice places two pieces.

#include <vector>

#include "platform/object.h"

namespace lf {

class NextTrigger : public Component {
  public:
    Ref<Transform> root;  // the piece that owns this trigger
    // Anchors kept on the piece for level editing; only Queue() uses them.
    std::vector<Ref<Transform>> spawns;
    Ref<Transform> bossSpawn;

    void OnTriggerEnter(Collider& other) override;
    // Sorts spawns by world z, ascending; empty handles first.
    void Queue();
};

}  // namespace lf

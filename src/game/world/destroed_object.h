#pragma once
// A pooled wreck: remembers its body part's pose when created and puts it back (at rest, coin
// shown again) each time it is taken from the pool.

#include "game/world/object_pooler.h"
#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class Rigidbody;

class DestroedObject : public Component, public IInitialization {
  public:
    Ref<Rigidbody> rg;      // the wreck's body part
    Ref<GameObject> money;  // its coin
    Vector3 pos;            // rg's local position when created
    Quaternion rot;         // rg's local rotation when created

    void Awake() override;
    void InitFromPool() override;
};

}  // namespace lf

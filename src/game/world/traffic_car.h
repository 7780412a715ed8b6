#pragma once
// A pooled traffic vehicle: a constant push along world +z (the road's direction, whatever way
// the vehicle faces), and a fresh start each time the pool hands it out.

#include "game/world/object_pooler.h"
#include "platform/object.h"

namespace lf {

class Rigidbody;

class TrafficCar : public Component, public IInitialization {
  public:
    float moveSpeed = 0;    // strength of the push
    bool isActive = false;  // false: it only rolls or stands
    Ref<Rigidbody> car;     // looked up before the first frame

    void Start() override;
    void Update() override;
    void InitFromPool() override;
};

}  // namespace lf

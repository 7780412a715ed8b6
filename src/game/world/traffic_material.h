#pragma once
// Paints a traffic car's body once, with a random entry of the tuning asset's traffMats; a
// pooled car keeps its paint on every reuse.

#include "platform/object.h"

namespace lf {

class MeshRenderer;

class TrafficMaterial : public Component {
  public:
    Ref<MeshRenderer> mesh;  // the car body

    void Start() override;
};

}  // namespace lf

#pragma once
// The player's aim line: from the gun to the aim point, ending at the first vehicle or wall on
// the way. Whatever tagged "Car" lies first on it is fired at.

#include <cstdint>

#include "platform/object.h"

namespace lf {

class FireTarget;
class LineRenderer;
class PlayerShooting;

class FireLine : public Component {
  public:
    Ref<LineRenderer> fireLine;  // point 0 (the muzzle) fixed, point 1 moved every frame
    Ref<PlayerShooting> ps;
    Ref<Transform> line;
    Ref<Transform> target;  // the aim point

    void Start() override;
    void Update() override;

    // Walls (0) and vehicles (9).
    static constexpr std::uint32_t kAimMask = 513;
};

}  // namespace lf

#pragma once
// Ray-cast wheels, run by Bullet at the start of each of its steps (before gravity and
// contacts are solved, so a car at rest reads as at rest). Every wheel of a car casts a ray
// down its suspension; on the ground its spring and damper push the body up, and its grip
// (friction x load) drives it along the wheel and holds it against sliding across. The
// sideways grip is solved over all wheels together, a few sweeps alternating in order, so
// that no wheel is favoured and the car runs straight.

#include <cstdint>

#include "engine/physics/records.h"

namespace lf::physics_detail {

// slack: how far bodies may have moved since Bullet last boxed them (see CastRay).
void StepWheels(btCollisionWorld& world, BodyRecord& body, float dt, float slack,
                std::uint32_t layerMask);

// The visible wheel's pose for a wheel on a body in the simulation.
void WheelPose(const WheelRecord& w, Vector3& position, Quaternion& rotation);

}  // namespace lf::physics_detail

#pragma once
// Ray queries, for Physics::Raycast and for the wheels: Bullet's broad phase finds the
// candidates, and the ray meets each collider's exact shape (boxes, spheres and capsules
// have closed forms, so no iterative cast is needed). Trigger volumes, colliders on layers
// outside the mask, colliders the ray starts inside and, for wheels, the ray's own body are
// passed through.

#include <cstdint>

#include "engine/physics/records.h"

namespace lf::physics_detail {

struct RayResult {
    ColliderRecord* collider = nullptr;
    const btCollisionObject* object = nullptr;
    float distance = 0;
    btVector3 normal{0, 1, 0};
};

// direction must be of unit length. True when something was hit within length. Bullet boxes
// moving bodies before it moves them, so its boxes may lag the bodies by up to slack metres:
// the broad phase is asked with the ray widened by that much.
bool CastRay(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& direction,
             float length, std::uint32_t layerMask, const BodyRecord* exclude, float slack,
             RayResult& out);

}  // namespace lf::physics_detail

#pragma once
// The ray query behind Physics::Raycast and the wheels: the nearest collider on the wanted
// layers, passing through trigger volumes, colliders the ray starts inside, and (for wheels)
// the ray's own body.

#include <cstdint>

#include "engine/physics/records.h"

namespace lf::physics_detail {

class RayFilter final : public btCollisionWorld::RayResultCallback {
public:
    RayFilter(const btVector3& from, std::uint32_t layerMask, const BodyRecord* exclude)
        : from_(from), layerMask_(layerMask), exclude_(exclude) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override;

    ColliderRecord* collider() const { return collider_; }
    const btVector3& normal() const { return normal_; }

private:
    bool Accepts(const ColliderRecord& c) const;

    btVector3 from_;
    std::uint32_t layerMask_;
    const BodyRecord* exclude_;
    ColliderRecord* collider_ = nullptr;
    btVector3 normal_{0, 1, 0};
};

// Whether a world point lies inside a collider that is in the simulation.
bool StartsInside(const ColliderRecord& c, const btVector3& worldPoint);

}  // namespace lf::physics_detail

#pragma once
// Collider shapes: their scaled sizes, Bullet shapes, volumes, inertia and point tests.

#include <memory>

#include "engine/physics/records.h"

namespace lf::physics_detail {

// The collider's shape with its object's scale applied (sizes never below a millimetre).
ShapeDims DimsOf(const Collider& c, Vector3 lossyScale);
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d);
float VolumeOf(const ShapeDims& d);
// Whether a point in the shape's own frame lies inside it (or on its surface).
bool Contains(const ShapeDims& d, const btVector3& local);
// The collider's frame in world space: its object's pose moved by the scaled centre.
btTransform ColliderFrame(const Collider& c);
// World box around a collider, from its transform (no simulation needed).
Bounds WorldBounds(const Collider& c);

}  // namespace lf::physics_detail

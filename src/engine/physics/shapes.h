#pragma once
// Collider shapes: their scaled sizes, Bullet shapes, volumes, inertia and point tests.

#include <memory>

#include "engine/physics/records.h"

namespace lf::physics_detail {

// The collider's shape with its object's scale applied (sizes never below a millimetre).
ShapeDims DimsOf(const Collider& c, Vector3 lossyScale);
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d);
// The same shape moved off its origin, as a single convex shape (a compound of one child
// would do, but costs Bullet heap allocations for every new pair it takes part in).
std::unique_ptr<btCollisionShape> MakeOffsetShape(const ShapeDims& d, const btTransform& offset);
float VolumeOf(const ShapeDims& d);
bool SameShape(const ShapeDims& a, const ShapeDims& b);
// Whether a point in the shape's own frame lies inside it (or on its surface).
bool Contains(const ShapeDims& d, const btVector3& local);
// Where a ray from o along the unit direction d (both in the shape's frame) first meets the
// shape, no further than maxT: the distance and the outward normal there. False when it
// misses, and when o lies inside the shape.
bool IntersectRay(const ShapeDims& s, const btVector3& o, const btVector3& d, float maxT, float& t,
                  btVector3& normal);
// The collider's frame in world space: its object's pose moved by the scaled centre.
btTransform ColliderFrame(const Collider& c);
// World box around a collider, from its transform (no simulation needed).
Bounds WorldBounds(const Collider& c);

}  // namespace lf::physics_detail

#pragma once
// Conversions between our math types and Bullet's, and the collision groups of the world.

#include <btBulletDynamicsCommon.h>

#include "platform/math.h"

namespace lf::physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform MakeTransform(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Broad-phase groups. Static and kinematic things never pair with each other (nothing would
// come of it), static triggers only see what moves, and triggers carried by a body see
// everything, static colliders included.
enum Group : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupBodyTrigger = 16,
    kGroupStaticTrigger = 32,
};
inline constexpr int kMaskDynamic = -1;
inline constexpr int kMaskStatic = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
inline constexpr int kMaskKinematic = kGroupDynamic | kGroupBodyTrigger | kGroupStaticTrigger;
inline constexpr int kMaskBodyTrigger =
    kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupBodyTrigger | kGroupStaticTrigger;
inline constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
inline constexpr int kTriggerGroups = kGroupBodyTrigger | kGroupStaticTrigger;

// What a Bullet collision object's user index says its user pointer is.
enum OwnerKind : int { kOwnerNone = 0, kOwnerBody = 1, kOwnerCollider = 2 };

}  // namespace lf::physics_detail

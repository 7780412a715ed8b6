/*
 * Narrows a Bullet ray test to the nearest collider that is solid, on a wanted layer and not
 * around the ray's start. needsCollision drops whole objects early, then addSingleResult maps a
 * reported hit to its collider record and keeps the closest accepted one.
 */
#include "engine/physics/ray_filter.h"

#include "engine/physics/shapes.h"

namespace lf::physics_detail {

bool StartsInside(const ColliderRecord& c, const btVector3& worldPoint) {
    btTransform frame;
    // A carried collider's pose is its body's pose times its offset; a standalone one has its own
    // object.
    if (c.body && c.body->body) frame = c.body->body->getWorldTransform() * c.offset;
    else if (c.object) frame = c.object->getWorldTransform();
    else return false;
    return Contains(c.dims, frame.invXform(worldPoint));
}

bool RayFilter::needsCollision(btBroadphaseProxy* proxy) const {
    if (proxy->m_collisionFilterGroup & kTriggerGroups) return false;
    if (proxy->m_collisionFilterMask == 0) return false;  // a body without solid colliders
    if (exclude_) {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (BodyOf(object) == exclude_) return false;
    }
    return true;
}

bool RayFilter::Accepts(const ColliderRecord& c) const {
    if (c.trigger || !c.comp || c.s.dead) return false;
    int layer = c.comp->gameObject().layer();
    if (layer < 0 || layer > 31 || ((layerMask_ >> layer) & 1u) == 0) return false;
    return !StartsInside(c, from_);
}

btScalar RayFilter::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                    bool normalInWorldSpace) {
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = ColliderOf(result.m_collisionObject, child);
    // A refused hit returns the old fraction, so it doesn't shorten the ray and hide what lies
    // behind: with a refused hit at 0.2 and an accepted one at 0.5, the latter wins.
    if (!c || result.m_hitFraction >= m_closestHitFraction || !Accepts(*c))
        return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider_ = c;
    normal_ = normalInWorldSpace
                  ? result.m_hitNormalLocal
                  : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal_.length2() > 0) normal_.normalize();
    return m_closestHitFraction;
}

}  // namespace lf::physics_detail

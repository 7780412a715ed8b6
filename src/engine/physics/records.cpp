/*
 * Leads from a Bullet collision object back to the engine's records, by the owner tag and the
 * pointer stored on it.
 */
#include "engine/physics/records.h"

namespace lf::physics_detail {

BodyRecord* BodyOf(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != kOwnerBody) return nullptr;
    return static_cast<BodyRecord*>(object->getUserPointer());
}

ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kOwnerCollider)
        return static_cast<ColliderRecord*>(object->getUserPointer());
    BodyRecord* b = BodyOf(object);
    // Such a body has no child shapes to tell apart, so the index is ignored.
    if (b && b->direct) return b->solids.front();
    if (!b || childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
    return b->solids[static_cast<std::size_t>(childIndex)];
}

}  // namespace lf::physics_detail

/*
 * Casts a ray with shape tests of its own, using Bullet only to find candidates. CastRay clears
 * the result and runs the broad phase, which hands candidate proxies to process; that finds the
 * collider records behind them, and Test keeps the nearest hit in the caller's result.
 */
#include "engine/physics/ray_query.h"

#include "engine/physics/shapes.h"

namespace lf::physics_detail {

namespace {

class RayQuery final : public btBroadphaseRayCallback {
  public:
    RayQuery(const btVector3& from, const btVector3& dir, float length, std::uint32_t mask,
             const BodyRecord* exclude, RayResult& out)
        : from_(from), dir_(dir), mask_(mask), exclude_(exclude), out_(out) {
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero: direction (0,
            // -1, 0) gives (huge, -1, huge) and signs 0, 1, 0.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
        nearest_ = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if ((proxy->m_collisionFilterGroup & kTriggerGroups) || proxy->m_collisionFilterMask == 0)
            return true;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kOwnerCollider) {
            Test(*static_cast<ColliderRecord*>(object->getUserPointer()),
                 object->getWorldTransform(), object);
        } else if (BodyRecord* b = BodyOf(object); b && b != exclude_) {
            const btTransform& xf = object->getWorldTransform();
            for (ColliderRecord* c : b->solids) Test(*c, xf * c->offset, object);
        }
        return true;
    }

  private:
    void Test(ColliderRecord& c, const btTransform& frame, const btCollisionObject* object) {
        if (c.trigger || !c.comp || c.s.dead) return;
        int layer = c.comp->gameObject().layer();
        if (layer < 0 || layer > 31 || ((mask_ >> layer) & 1u) == 0) return;
        const btMatrix3x3& basis = frame.getBasis();
        btVector3 o = frame.invXform(from_);
        // The transpose undoes a rotation, and a direction takes no translation. Lengths survive,
        // so t needs no scaling back.
        btVector3 d = basis.transpose() * dir_;
        float t = 0;
        btVector3 n;
        if (!IntersectRay(c.dims, o, d, nearest_, t, n)) return;
        // Later tests get this as their limit: after a hit at 4, a collider at 7 is out of reach.
        nearest_ = t;
        out_.collider = &c;
        out_.object = object;
        out_.distance = t;
        out_.normal = basis * n;
    }

    btVector3 from_;
    btVector3 dir_;
    std::uint32_t mask_;
    const BodyRecord* exclude_;
    RayResult& out_;
    float nearest_;
};

}  // namespace

bool CastRay(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& direction,
             float length, std::uint32_t layerMask, const BodyRecord* exclude, float slack,
             RayResult& out) {
    out = RayResult{};
    RayQuery query(from, direction, length, layerMask, exclude, out);
    // Stored boxes can trail the bodies, so they are widened on each side; with slack 0.5, a box
    // from 2 to 3 is tested as 1.5 to 3.5.
    btVector3 widen(slack, slack, slack);
    broadphase.rayTest(from, from + direction * length, query, -widen, widen);
    return out.collider != nullptr;
}

}  // namespace lf::physics_detail

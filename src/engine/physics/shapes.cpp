#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace lf::physics_detail {

namespace {
constexpr float kMinSize = 1e-3f;
// Bullet's collision margin sits inside box shapes; thin boxes need a thinner one.
constexpr float kBoxMargin = 0.04f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Larger(float a, float b) { return a > b ? a : b; }
}  // namespace

ShapeDims DimsOf(const Collider& c, Vector3 lossyScale) {
    Vector3 s = Abs(lossyScale);
    ShapeDims d;
    d.kind = c.shape();
    switch (c.shape()) {
        case Collider::Shape::Box: {
            Vector3 half = Abs(Vector3::Scale(static_cast<const BoxCollider&>(c).size(), s)) * 0.5f;
            d.halfExtents = {Larger(half.x, kMinSize), Larger(half.y, kMinSize),
                             Larger(half.z, kMinSize)};
            break;
        }
        case Collider::Shape::Sphere: {
            float k = std::max({s.x, s.y, s.z});
            d.radius = Larger(std::fabs(static_cast<const SphereCollider&>(c).radius()) * k, kMinSize);
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            d.axis = Mathf::Clamp(cap.direction(), 0, 2);
            float along = s[d.axis];
            float across = std::max(s[(d.axis + 1) % 3], s[(d.axis + 2) % 3]);
            d.radius = Larger(std::fabs(cap.radius()) * across, kMinSize);
            float height = std::fabs(cap.height()) * along;
            d.halfLength = Larger(height * 0.5f - d.radius, 0.0f);
            break;
        }
    }
    return d;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d) {
    switch (d.kind) {
        case Collider::Shape::Box: {
            auto box = std::make_unique<btBoxShape>(d.halfExtents);
            float smallest = d.halfExtents[d.halfExtents.minAxis()];
            box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
            return box;
        }
        case Collider::Shape::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case Collider::Shape::Capsule: {
            float straight = d.halfLength * 2.0f;
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, straight);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, straight);
            return std::make_unique<btCapsuleShape>(d.radius, straight);
        }
    }
    return nullptr;
}

float VolumeOf(const ShapeDims& d) {
    constexpr float kSphere = 4.0f / 3.0f * Mathf::PI;
    switch (d.kind) {
        case Collider::Shape::Box:
            return 8.0f * d.halfExtents.x() * d.halfExtents.y() * d.halfExtents.z();
        case Collider::Shape::Sphere:
            return kSphere * d.radius * d.radius * d.radius;
        case Collider::Shape::Capsule:
            return Mathf::PI * d.radius * d.radius * d.halfLength * 2.0f +
                   kSphere * d.radius * d.radius * d.radius;
    }
    return 0;
}

bool Contains(const ShapeDims& d, const btVector3& p) {
    switch (d.kind) {
        case Collider::Shape::Box:
            return std::fabs(p.x()) <= d.halfExtents.x() && std::fabs(p.y()) <= d.halfExtents.y() &&
                   std::fabs(p.z()) <= d.halfExtents.z();
        case Collider::Shape::Sphere:
            return p.length2() <= d.radius * d.radius;
        case Collider::Shape::Capsule: {
            btVector3 q = p;
            q[d.axis] = std::clamp(q[d.axis], -d.halfLength, d.halfLength);
            return (p - q).length2() <= d.radius * d.radius;
        }
    }
    return false;
}

btTransform ColliderFrame(const Collider& c) {
    const Transform& t = c.transform();
    Quaternion r = t.rotation();
    Vector3 p = t.position() + r * Vector3::Scale(c.center(), t.lossyScale());
    return MakeTransform(p, r);
}

Bounds WorldBounds(const Collider& c) {
    ShapeDims d = DimsOf(c, c.transform().lossyScale());
    btTransform frame = ColliderFrame(c);
    const btMatrix3x3& m = frame.getBasis();
    btVector3 extents;
    switch (d.kind) {
        case Collider::Shape::Box:
            extents = m.absolute() * d.halfExtents;
            break;
        case Collider::Shape::Sphere:
            extents = {d.radius, d.radius, d.radius};
            break;
        case Collider::Shape::Capsule: {
            btVector3 axis = m.getColumn(d.axis).absolute() * d.halfLength;
            extents = axis + btVector3(d.radius, d.radius, d.radius);
            break;
        }
    }
    return {FromBt(frame.getOrigin()), FromBt(extents)};
}

}  // namespace lf::physics_detail

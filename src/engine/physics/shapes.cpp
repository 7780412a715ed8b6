/*
 * Turns collider settings into plain scaled sizes and answers the geometric questions about them.
 * DimsOf comes first: Bullet shapes, volumes, point tests and ray hits are all worked out from its
 * result, so they agree on one size. The sizes carry the scale while ColliderFrame carries
 * position and rotation, and points and rays must be brought into that unscaled frame before they
 * are tested. Nothing here keeps state between calls.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace lf::physics_detail {

namespace {
constexpr float kMinSize = 1e-3f;
// Bullet's collision margin sits inside box shapes; thin boxes need a thinner one.
constexpr float kBoxMargin = 0.04f;

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float Larger(float a, float b) {
    return a > b ? a : b;
}
}  // namespace

ShapeDims DimsOf(const Collider& c, Vector3 lossyScale) {
    // Mirrored objects have negative scales; sizes need just the magnitude.
    Vector3 s = Abs(lossyScale);
    ShapeDims d;
    d.kind = c.shape();
    switch (c.shape()) {
        case Collider::Shape::Box: {
            // A size of 2 at scale -3 gives a half extent of 3.
            Vector3 half = Abs(Vector3::Scale(static_cast<const BoxCollider&>(c).size(), s)) * 0.5f;
            d.halfExtents = {Larger(half.x, kMinSize), Larger(half.y, kMinSize),
                             Larger(half.z, kMinSize)};
            break;
        }
        case Collider::Shape::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale
            // (1, 2, 3) becomes 1.5.
            float k = std::max({s.x, s.y, s.z});
            d.radius =
                Larger(std::fabs(static_cast<const SphereCollider&>(c).radius()) * k, kMinSize);
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            d.axis = Mathf::Clamp(cap.direction(), 0, 2);
            float along = s[d.axis];
            // The two axes across the capsule share one radius, so the larger of their scales is
            // used. The modulo picks them: for axis 1 they are 2 and 0.
            float across = std::max(s[(d.axis + 1) % 3], s[(d.axis + 2) % 3]);
            d.radius = Larger(std::fabs(cap.radius()) * across, kMinSize);
            float height = std::fabs(cap.height()) * along;
            // The height includes both round ends. Height 2 with radius 0.5 leaves a half length
            // of 0.5; height 0.8 with the same radius would give -0.1, is held at 0, and the
            // capsule becomes a sphere.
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
            // A quarter of the thinnest half extent, at most the usual margin: a half extent of
            // 0.04 gets 0.01, and from 0.16 upwards the full 0.04 applies.
            box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
            return box;
        }
        case Collider::Shape::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case Collider::Shape::Capsule: {
            // Bullet's capsules take the length between the centres of the round ends, not the
            // overall height.
            float straight = d.halfLength * 2.0f;
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, straight);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, straight);
            return std::make_unique<btCapsuleShape>(d.radius, straight);
        }
    }
    return nullptr;
}

// Bullet's box, sphere and capsule are centred on their origin, so the offset is built into the
// points instead: a box becomes a hull of its corners, the round shapes become one or two placed
// spheres.
std::unique_ptr<btCollisionShape> MakeOffsetShape(const ShapeDims& d, const btTransform& offset) {
    switch (d.kind) {
        case Collider::Shape::Box: {
            // A hull's margin lies outside its points; pull the corners in by as much.
            float margin = std::min(kBoxMargin, d.halfExtents[d.halfExtents.minAxis()] * 0.25f);
            btVector3 h = d.halfExtents - btVector3(margin, margin, margin);
            auto hull = std::make_unique<btConvexHullShape>();
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i choose the signs of x, y and z: i = 5 gives +x, -y, +z.
                btVector3 corner(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(),
                                 i & 4 ? h.z() : -h.z());
                // Passing false puts off working out the bounds until all the corners are in.
                hull->addPoint(offset * corner, false);
            }
            hull->recalcLocalAabb();
            hull->setMargin(margin);
            return hull;
        }
        case Collider::Shape::Sphere: {
            // Turning a sphere changes nothing, so the offset's rotation can be dropped.
            btVector3 centre = offset.getOrigin();
            btScalar radius = d.radius;
            return std::make_unique<btMultiSphereShape>(&centre, &radius, 1);
        }
        case Collider::Shape::Capsule: {
            btVector3 along(0, 0, 0);
            along[d.axis] = d.halfLength;
            // The convex hull of two equal spheres is exactly a capsule, here with its ends
            // already moved and turned by the offset.
            btVector3 centres[2] = {offset * along, offset * -along};
            btScalar radii[2] = {d.radius, d.radius};
            return std::make_unique<btMultiSphereShape>(centres, radii, 2);
        }
    }
    return nullptr;
}

// Compares exactly, with no tolerance. Sizes a kind does not use keep their defaults in DimsOf, so
// they never make two shapes differ.
bool SameShape(const ShapeDims& a, const ShapeDims& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfLength == b.halfLength && a.axis == b.axis;
}

float VolumeOf(const ShapeDims& d) {
    constexpr float kSphere = 4.0f / 3.0f * Mathf::PI;
    switch (d.kind) {
        case Collider::Shape::Box:
            return 8.0f * d.halfExtents.x() * d.halfExtents.y() * d.halfExtents.z();
        case Collider::Shape::Sphere:
            return kSphere * d.radius * d.radius * d.radius;
        case Collider::Shape::Capsule:
            // A cylinder of the full straight length, plus the two round ends, which together make
            // one sphere.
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
            btVector3 q(0, 0, 0);  // the nearest point of the capsule's core segment
            q[d.axis] = std::clamp(p[d.axis], -d.halfLength, d.halfLength);
            return (p - q).length2() <= d.radius * d.radius;
        }
    }
    return false;
}

namespace {
// Cuts the ray by the pair of planes on each axis and keeps the stretch of it that lies between
// all three pairs. The last entry is where the ray meets the box, and its axis gives the normal.
// With half extents of 1, a ray from x = -3 along +x enters at 2 and leaves at 4, so t is 2 and
// the normal is -x.
bool RayBox(const btVector3& half, const btVector3& o, const btVector3& d, float maxT, float& t,
            btVector3& normal) {
    float enter = -BT_LARGE_FLOAT;
    float leave = maxT;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these planes would divide by nearly zero. It either misses outright or
        // this axis sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        float s = -1;  // coming in through the face on the negative side
        // A ray going the negative way meets the positive face first.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = s;
        }
        leave = std::min(leave, t2);
        // It leaves one pair of planes, or runs out of length, before entering another.
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0) return false;  // starts inside, or all behind
    t = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = side;
    return true;
}

// Solves the quadratic for the distance in its short form, which holds because d is of unit
// length. From 3 away, straight at a sphere of radius 1: b is -3, c is 8, disc is 1 and the hit is
// at 2.
bool RaySphere(const btVector3& centre, float r, const btVector3& o, const btVector3& d, float maxT,
               float& t, btVector3& normal) {
    btVector3 rel = o - centre;
    float b = rel.dot(d);
    float c = rel.length2() - r * r;
    if (c <= 0 || b > 0) return false;  // inside, or outside and heading away
    float disc = b * b - c;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    if (hit > maxT) return false;
    // Rounding can put a hit right at the surface slightly behind the start.
    t = std::max(hit, 0.0f);
    normal = (rel + d * t) / r;
    return true;
}

// Tests the straight side first, then a sphere at each end, and keeps the nearest hit in best. On
// a miss t is still written, as maxT, so it means something only when the result is true.
bool RayCapsule(const ShapeDims& s, const btVector3& o, const btVector3& d, float maxT, float& t,
                btVector3& normal) {
    if (Contains(s, o)) return false;
    bool found = false;
    float best = maxT;
    // Without the part along the axis, the side is a circle in a plane. The shortened direction is
    // no longer of unit length, hence the factor a below.
    btVector3 po = o, pd = d;
    po[s.axis] = 0;
    pd[s.axis] = 0;
    float a = pd.length2();
    // A ray along the axis can meet just the round ends.
    if (a > 1e-12f) {
        float b = po.dot(pd);
        float c = po.length2() - s.radius * s.radius;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float hit = (-b - std::sqrt(disc)) / a;
            float along = o[s.axis] + d[s.axis] * hit;
            // The side ends where the round ends begin; hits past that are left to the spheres.
            if (hit >= 0 && hit <= best && std::fabs(along) <= s.halfLength) {
                best = hit;
                normal = (po + pd * hit) / s.radius;
                found = true;
            }
        }
    }
    for (float end : {-s.halfLength, s.halfLength}) {
        btVector3 centre(0, 0, 0);
        centre[s.axis] = end;
        float hit = 0;
        btVector3 n;
        // Passing best as the limit lets a sphere replace an earlier hit only when it is at least
        // as near. Hits on the sphere's inner half, hidden within the capsule, lose to the side
        // this way.
        if (RaySphere(centre, s.radius, o, d, best, hit, n) && hit <= best) {
            best = hit;
            normal = n;
            found = true;
        }
    }
    t = best;
    return found;
}
}  // namespace

bool IntersectRay(const ShapeDims& s, const btVector3& o, const btVector3& d, float maxT, float& t,
                  btVector3& normal) {
    switch (s.kind) {
        case Collider::Shape::Box:
            return RayBox(s.halfExtents, o, d, maxT, t, normal);
        case Collider::Shape::Sphere:
            return RaySphere(btVector3(0, 0, 0), s.radius, o, d, maxT, t, normal);
        case Collider::Shape::Capsule:
            return RayCapsule(s, o, d, maxT, t, normal);
    }
    return false;
}

btTransform ColliderFrame(const Collider& c) {
    const Transform& t = c.transform();
    Quaternion r = t.rotation();
    // The centre is scaled before it is turned, since it is given in the object's own axes.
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
            // Absolute values add up the farthest reach of the turned box on each world axis: a
            // cube with half extents of 1 turned 45 degrees about y reaches about 1.41 in x and z.
            extents = m.absolute() * d.halfExtents;
            break;
        case Collider::Shape::Sphere:
            extents = {d.radius, d.radius, d.radius};
            break;
        case Collider::Shape::Capsule: {
            // Just the core segment depends on the rotation; the round ends add the radius in
            // every direction.
            btVector3 axis = m.getColumn(d.axis).absolute() * d.halfLength;
            extents = axis + btVector3(d.radius, d.radius, d.radius);
            break;
        }
    }
    return {FromBt(frame.getOrigin()), FromBt(extents)};
}

}  // namespace lf::physics_detail

// Low-poly mesh construction helpers shared by the vehicle, road and scenery models.
#include "content/geometry.h"

#include <algorithm>
#include <cmath>

namespace lf::content {

namespace {

// Drops the axis the normal leans on most, so the texture lies along the face instead of smearing
// across it. Ties go to y, then x, so a zero normal takes the x-z case. At scale 0.5 the point (3,
// 2, 5) on a face with normal (1, 0, 0) gets (2.5, 1).
Vector2 ProjectUv(Vector3 p, Vector3 n, float scale) {
    float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az) return {p.x * scale, p.z * scale};
    if (ax >= az) return {p.z * scale, p.y * scale};
    return {p.x * scale, p.y * scale};
}

}  // namespace

Color32 Shade(Color32 c, float factor) {
    auto f = [factor](std::uint8_t v) {
        // Clamped before the cast, since converting a float outside the byte's range is undefined:
        // 200 at factor 1.5 is 300 and becomes 255.
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * factor, 0.0f, 255.0f));
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

void Geo::Tri(Vector3 a, Vector3 b, Vector3 c, Color32 color) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (Vector3 p : {a, b, c}) vertices_.push_back({p, n, ProjectUv(p, n, uvScale), color});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void Geo::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color32 color) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // When a, b and c span no area, as on a Taper side whose bottom edge has zero length, the
    // other triangle a, c, d supplies the normal.
    if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(c - a, d - a);
    n = n.normalized();
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (Vector3 p : {a, b, c, d}) vertices_.push_back({p, n, ProjectUv(p, n, uvScale), color});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Geo::Box(Vector3 center, Vector3 size, Color32 color) {
    Vector3 h = size * 0.5f;
    // Taper builds upward from its base, so the centre drops by half the height: centre y 1 with
    // height 2 starts at y 0.
    Taper(center - Vector3{0, h.y, 0}, size, {size.x, size.z}, size.y, 0.0f, color);
}

void Geo::Taper(Vector3 bottomCenter, Vector3 bottomSize, Vector2 topSize, float height,
                float topShiftZ, Color32 color) {
    float bx = bottomSize.x * 0.5f, bz = bottomSize.z * 0.5f;
    float tx = topSize.x * 0.5f, tz = topSize.y * 0.5f;
    Vector3 o = bottomCenter;
    Vector3 t = o + Vector3{0, height, topShiftZ};
    // Bottom corners b0..b3 and top corners t0..t3, counter-clockwise seen from above.
    Vector3 b0 = o + Vector3{-bx, 0, -bz}, b1 = o + Vector3{bx, 0, -bz};
    Vector3 b2 = o + Vector3{bx, 0, bz}, b3 = o + Vector3{-bx, 0, bz};
    Vector3 t0 = t + Vector3{-tx, 0, -tz}, t1 = t + Vector3{tx, 0, -tz};
    Vector3 t2 = t + Vector3{tx, 0, tz}, t3 = t + Vector3{-tx, 0, tz};
    // Each call orders its corners so that Cross(b - a, c - a) points out of the box; reversing
    // one would turn that face inward.
    Quad(t0, t3, t2, t1, color);               // top
    Quad(b0, b1, b2, b3, Shade(color, 0.6f));  // bottom
    Quad(b3, b2, t2, t3, color);               // front (+z)
    Quad(b1, b0, t0, t1, color);               // back (-z)
    Quad(b2, b1, t1, t2, color);               // right (+x)
    Quad(b0, b3, t3, t0, color);               // left (-x)
}

void Geo::Spike(Vector3 baseCenter, float baseHalf, float height, Color32 color) {
    Vector3 apex = baseCenter + Vector3{0, height, 0};
    Vector3 c[4] = {
        baseCenter + Vector3{-baseHalf, 0, -baseHalf}, baseCenter + Vector3{baseHalf, 0, -baseHalf},
        baseCenter + Vector3{baseHalf, 0, baseHalf}, baseCenter + Vector3{-baseHalf, 0, baseHalf}};
    // The later corner comes first to make the normals point outward. The base gets no face.
    for (int i = 0; i < 4; ++i) Tri(c[(i + 1) % 4], c[i], apex, color);
}

void Geo::Add(const Mesh& part, Vector3 offset, Quaternion rotation, Color32 color, Vector3 scale) {
    std::size_t first = vertices_.size();
    AppendMeshPart(vertices_, indices_, part, offset, rotation, color, scale);
    // Projects again from the placed positions and normals, so the part tiles at this collector's
    // uvScale whatever its own coordinates were; vertices added earlier keep theirs.
    for (std::size_t i = first; i < vertices_.size(); ++i)
        vertices_[i].uv = ProjectUv(vertices_[i].position, vertices_[i].normal, uvScale);
}

void Geo::Append(const Geo& other) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    // Indices count from the other collector's start: with 24 vertices already here, its 3 becomes
    // 27.
    for (std::uint32_t index : other.indices_) indices_.push_back(base + index);
}

void Geo::DropFacesHiddenFrom(float x0, float x1, float y0, float y1) {
    std::vector<std::uint32_t> kept;
    kept.reserve(indices_.size());
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vector3 a = vertices_[indices_[i]].position, b = vertices_[indices_[i + 1]].position,
                      c = vertices_[indices_[i + 2]].position;
        // The face's own normal, whatever normals its vertices carry: the side it is drawn from.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const float length = n.magnitude();
        if (length <= 0) continue;  // no area: nothing to see
        const Vector3 u = n / length;
        // Any tilt along the road faces some eye far enough up or down it.
        bool seen = std::fabs(u.z) > 1e-4f;
        if (!seen) {
            // Picks the corner of the eye rectangle furthest along the normal; if even that is not
            // in front of the face's plane, no eye is. With x from -4 to 4, a wall at x = 10
            // facing +x gives 4 - 10 = -6 and goes, while one facing -x gives 4 + 10 = 14 and
            // stays.
            const float reach = u.x * (u.x > 0 ? x1 : x0) + u.y * (u.y > 0 ? y1 : y0);
            seen = reach - (u.x * a.x + u.y * a.y) > 1e-4f;
        }
        if (seen) kept.insert(kept.end(), {indices_[i], indices_[i + 1], indices_[i + 2]});
    }
    // Only the vertices still used, in their order.
    std::vector<std::uint32_t> remap(vertices_.size(), UINT32_MAX);
    std::vector<Vertex> used;
    used.reserve(vertices_.size());
    for (std::uint32_t& index : kept) {
        // UINT32_MAX marks a vertex not yet moved. The first use gives it the next slot and later
        // uses share it, so a kept quad still has four vertices.
        if (remap[index] == UINT32_MAX) {
            remap[index] = static_cast<std::uint32_t>(used.size());
            used.push_back(vertices_[index]);
        }
        index = remap[index];
    }
    // Replaced only now, because the loop above still reads the old vertices by their old indices.
    vertices_ = std::move(used);
    indices_ = std::move(kept);
}

std::shared_ptr<Mesh> Geo::Make(std::string_view name) const {
    // The collector keeps its triangles, so it can grow further and each call makes a separate
    // mesh.
    auto mesh = std::make_shared<Mesh>(vertices_, indices_);
    mesh->setName(name);
    return mesh;
}

}  // namespace lf::content

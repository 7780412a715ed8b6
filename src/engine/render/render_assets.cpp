// Textures, meshes and their builders, and materials: the CPU side that headless runs use too.

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/render.h"

namespace lf {

// One counter serves textures, meshes and materials, so an id is unique across all three; it
// starts at 1, leaving 0 free. Relaxed order is enough because only the uniqueness of the number
// matters.
std::uint64_t NextRenderAssetId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// -------------------------------------------------------------------------------- Texture

Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill),
      id_(NextRenderAssetId()) {}

// Coordinates outside are clamped to the edge, so x = -3 reads column 0; SetPixel ignores them
// instead.
Color32 Texture::GetPixel(int x, int y) const {
    x = Mathf::Clamp(x, 0, width_ - 1);
    y = Mathf::Clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = c;
    ++version_;
}

bool Texture::SetPixels(std::span<const Color32> pixels) {
    // The count must match exactly; otherwise neither the pixels nor the version change.
    if (pixels.size() != pixels_.size()) return false;
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    ++version_;
    return true;
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, Color32 a, Color32 b) {
    auto t = std::make_shared<Texture>(size, size);
    // Whole pixels per cell: size 64 with 8 cells gives 8, while size 10 with 4 cells gives 2 and
    // so five cells across.
    int cell = std::max(1, t->width() / std::max(1, cells));
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            t->mutablePixels()[static_cast<std::size_t>(y * t->width() + x)] =
                ((x / cell + y / cell) % 2 == 0) ? a : b;
    t->filterMode = FilterMode::Point;
    t->setName("Checker");
    return t;
}

std::shared_ptr<Texture> Texture::Stripes(int size, int period, Color32 a, Color32 b) {
    auto t = std::make_shared<Texture>(size, size);
    // period is the width of one stripe, so the pattern repeats after two: size 8 and period 2
    // gives a a b b a a b b.
    period = std::max(1, period);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            t->mutablePixels()[static_cast<std::size_t>(y * t->width() + x)] =
                ((x / period) % 2 == 0) ? a : b;
    t->setName("Stripes");
    return t;
}

// ----------------------------------------------------------------------------------- Mesh

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : id_(NextRenderAssetId()) {
    SetData(std::move(vertices), std::move(indices));
    version_ = 1;
}

// Takes the vertices as they are but filters the indices: a triangle that names a missing vertex
// is dropped whole, and one or two indices left over at the end are ignored. The stored indices
// can then be used without checking.
void Mesh::SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_.clear();
    indices_.reserve(indices.size());
    const auto n = static_cast<std::uint32_t>(vertices_.size());
    // Written as i + 2 < size because size - 2 would wrap round for a list shorter than two.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) continue;
        indices_.insert(indices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex, not from zero, keeps the origin out of the box of a mesh
    // that lies away from it.
    Vector3 lo = vertices_[0].position;
    Vector3 hi = lo;
    for (const Vertex& v : vertices_) {
        lo = Vector3::Min(lo, v.position);
        hi = Vector3::Max(hi, v.position);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

namespace {

// Collects triangles and flat quads for the builders.
struct Geometry {
    std::vector<Vertex> v;
    std::vector<std::uint32_t> i;
    Color32 color;

    std::uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        v.push_back({p, n, uv, color});
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Corners in order around the face; the normal follows Cross(b - a, c - a).
    void Tri(Vector3 a, Vector3 b, Vector3 c) {
        // The normal goes to three vertices made just for this triangle, which gives the flat
        // look; corners shared between faces could hold only one normal for all of them.
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        std::uint32_t ia = Add(a, n, {0, 0});
        std::uint32_t ib = Add(b, n, {1, 0});
        std::uint32_t ic = Add(c, n, {0, 1});
        i.insert(i.end(), {ia, ib, ic});
    }
    // Splits along the a-c diagonal into abc and acd. The normal comes from a, b and c only, so d
    // has to lie in their plane.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        std::uint32_t ia = Add(a, n, {0, 0});
        std::uint32_t ib = Add(b, n, {1, 0});
        std::uint32_t ic = Add(c, n, {1, 1});
        std::uint32_t id = Add(d, n, {0, 1});
        i.insert(i.end(), {ia, ib, ic, ia, ic, id});
    }
    std::shared_ptr<Mesh> Make(std::string_view name) {
        // Moves the lists out, so a Geometry can make one mesh.
        auto m = std::make_shared<Mesh>(std::move(v), std::move(i));
        m->setName(name);
        return m;
    }
};

Vector3 Mul(Vector3 a, Vector3 b) {
    return Vector3::Scale(a, b);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vector3 size, Color32 color) {
    Geometry g{{}, {}, color};
    Vector3 h = size * 0.5f;
    // Each face: the four corners seen from outside, going so that the normal points out.
    auto P = [&](float x, float y, float z) { return Mul(h, {x, y, z}); };
    // Worked through: b - a points along +y and c - a along +x and +y, so their cross product
    // points to -z, outwards.
    g.Quad(P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1));  // back (-z)
    g.Quad(P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1));      // front (+z)
    g.Quad(P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1));  // left (-x)
    g.Quad(P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1));      // right (+x)
    g.Quad(P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1));      // top (+y)
    g.Quad(P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1));  // bottom (-y)
    return g.Make("Box");
}

// Each corner of the box becomes three points, one per face, made by C. Faces, edge strips and
// corner triangles join them into 96 vertices and 44 triangles. Every piece compares its cross
// product with a known outward direction and reverses its order if they disagree, so the loops
// needn't care about winding.
std::shared_ptr<Mesh> Mesh::BevelBox(Vector3 size, float bevel, Color32 color) {
    Geometry g{{}, {}, color};
    Vector3 h = size * 0.5f;
    // A third of the shortest side at most, so the inner box keeps some width: a side of 3 with
    // bevel 2 uses 1, leaving 0.5 each way.
    float b = Mathf::Clamp(bevel, 0.0f, std::min({size.x, size.y, size.z}) / 3.0f);
    Vector3 in = h - Vector3{b, b, b};  // the inner box whose faces are pushed out by b
    // A corner point: on the face of axis `axis` (pushed out to h), inner elsewhere.
    auto C = [&](int axis, float sx, float sy, float sz) {
        Vector3 p{sx * in.x, sy * in.y, sz * in.z};
        // For size 2 and bevel 0.25, the corner (1, 1, 1) gives (1, 0.75, 0.75) on axis 0 and
        // (0.75, 1, 0.75) on axis 1.
        p[axis] = (axis == 0 ? sx : axis == 1 ? sy : sz) * h[axis];
        return p;
    };
    // Faces: for axis a and sign s, the quad of inner corners pushed out along a.
    for (int a = 0; a < 3; ++a) {
        for (float s : {-1.0f, 1.0f}) {
            int u = (a + 1) % 3, w = (a + 2) % 3;
            Vector3 q[4];
            const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                Vector3 sgn;
                sgn[a] = s;
                sgn[u] = su[k];
                sgn[w] = sw[k];
                q[k] = C(a, sgn.x, sgn.y, sgn.z);
            }
            Vector3 out;
            out[a] = s;
            // The corners turn the same way for both signs, so the s = -1 face comes out reversed
            // and takes the second order.
            Vector3 n = Vector3::Cross(q[1] - q[0], q[2] - q[0]);
            if (Vector3::Dot(n, out) >= 0)
                g.Quad(q[0], q[1], q[2], q[3]);
            else
                g.Quad(q[0], q[3], q[2], q[1]);
        }
    }
    // Edge strips: along axis e, between the faces of the two other axes.
    for (int e = 0; e < 3; ++e) {
        int a1 = (e + 1) % 3, a2 = (e + 2) % 3;
        for (float s1 : {-1.0f, 1.0f}) {
            for (float s2 : {-1.0f, 1.0f}) {
                Vector3 sl, sh;
                sl[e] = -1;
                sh[e] = 1;
                sl[a1] = sh[a1] = s1;
                sl[a2] = sh[a2] = s2;
                // p0 and p1 are the strip's ends on face a1, p2 and p3 on face a2; the second pair
                // runs back so the outline doesn't cross itself.
                Vector3 p0 = C(a1, sl.x, sl.y, sl.z), p1 = C(a1, sh.x, sh.y, sh.z);
                Vector3 p2 = C(a2, sh.x, sh.y, sh.z), p3 = C(a2, sl.x, sl.y, sl.z);
                Vector3 out = Vector3{};
                out[a1] = s1;
                out[a2] = s2;
                Vector3 n = Vector3::Cross(p1 - p0, p2 - p0);
                if (Vector3::Dot(n, out) >= 0)
                    g.Quad(p0, p1, p2, p3);
                else
                    g.Quad(p0, p3, p2, p1);
            }
        }
    }
    // Corner triangles.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                Vector3 p0 = C(0, sx, sy, sz), p1 = C(1, sx, sy, sz), p2 = C(2, sx, sy, sz);
                Vector3 n = Vector3::Cross(p1 - p0, p2 - p0);
                if (Vector3::Dot(n, Vector3{sx, sy, sz}) >= 0)
                    g.Tri(p0, p1, p2);
                else
                    g.Tri(p0, p2, p1);
            }
        }
    }
    return g.Make("BevelBox");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments, Color32 color) {
    segments = std::max(3, segments);
    Geometry g{{}, {}, color};
    float hy = height * 0.5f;
    auto ring = [&](int k) {
        float a = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(segments);
        return Vector3{Mathf::Sin(a), 0, Mathf::Cos(a)};
    };
    // Sides: smooth normals, a seam column duplicated for the uvs.
    for (int k = 0; k <= segments; ++k) {
        Vector3 d = ring(k);
        float u = static_cast<float>(k) / static_cast<float>(segments);
        // Two vertices per column, bottom at 2k and top at 2k + 1. The last column repeats the
        // first position with u = 1; without it the final segment would run the texture backwards
        // to 0.
        g.Add(d * radius + Vector3{0, -hy, 0}, d, {u, 0});
        g.Add(d * radius + Vector3{0, hy, 0}, d, {u, 1});
    }
    for (int k = 0; k < segments; ++k) {
        auto b0 = static_cast<std::uint32_t>(2 * k);
        // Going round with increasing angle turns +z towards +x: (bottom k, top k, top k+1)
        // faces outwards.
        g.i.insert(g.i.end(), {b0, b0 + 1, b0 + 3, b0, b0 + 3, b0 + 2});
    }
    // Caps: a centre and a ring each.
    for (float s : {1.0f, -1.0f}) {
        Vector3 n{0, s, 0};
        // The caps need their own vertices because the sides' normals point outwards, not up or
        // down.
        std::uint32_t centre = g.Add({0, s * hy, 0}, n, {0.5f, 0.5f});
        for (int k = 0; k < segments; ++k) {
            Vector3 d = ring(k);
            g.Add(d * radius + Vector3{0, s * hy, 0}, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int k = 0; k < segments; ++k) {
            std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(k);
            // The modulo closes the ring: with 8 segments, k = 7 joins vertex centre + 8 to centre
            // + 1.
            std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((k + 1) % segments);
            if (s > 0)
                g.i.insert(g.i.end(), {centre, a, b});
            else
                g.i.insert(g.i.end(), {centre, b, a});
        }
    }
    // Check the winding once against the first side triangle and flip everything if needed,
    // so the rule "Cross(b - a, c - a) points out" holds whatever the ring's handedness.
    auto fixWinding = [&](std::size_t from, std::size_t to) {
        // Every triangle is tested on its own against the sum of its corners' normals. The side
        // triangles rely on this: for k = 0 the listed order gives a cross product towards the
        // axis, and swapping two indices turns it out.
        for (std::size_t t = from; t + 2 < to; t += 3) {
            const Vertex& a = g.v[g.i[t]];
            const Vertex& b = g.v[g.i[t + 1]];
            const Vertex& c = g.v[g.i[t + 2]];
            Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
            Vector3 avg = a.normal + b.normal + c.normal;
            if (Vector3::Dot(n, avg) < 0) std::swap(g.i[t + 1], g.i[t + 2]);
        }
    };
    fixWinding(0, g.i.size());
    return g.Make("Cylinder");
}

// Full height at -z, sloping down to nothing at +z. Unlike BevelBox there is no winding test, so
// the corner order written here decides which way each face points.
std::shared_ptr<Mesh> Mesh::Wedge(Vector3 size, Color32 color) {
    Geometry g{{}, {}, color};
    Vector3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return Mul(h, {x, y, z}); };
    g.Quad(P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1));  // back, full height
    g.Quad(P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1));  // bottom
    g.Quad(P(-1, 1, -1), P(-1, -1, 1), P(1, -1, 1), P(1, 1, -1));    // slope
    g.Tri(P(-1, -1, 1), P(-1, 1, -1), P(-1, -1, -1));                // left side
    g.Tri(P(1, -1, -1), P(1, 1, -1), P(1, -1, 1));                   // right side
    return g.Make("Wedge");
}

// Lies in the xz plane facing +y, with size.y running along z. Neighbouring cells share vertices,
// since all normals are the same: 2 subdivisions give 9 vertices and 8 triangles.
std::shared_ptr<Mesh> Mesh::Plane(Vector2 size, int subdivisions, Vector2 uvTiles, Color32 color) {
    int n = std::max(1, subdivisions);
    Geometry g{{}, {}, color};
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(n);
            float fz = static_cast<float>(z) / static_cast<float>(n);
            g.Add({(fx - 0.5f) * size.x, 0, (fz - 0.5f) * size.y}, Vector3::up(),
                  {fx * uvTiles.x, fz * uvTiles.y});
        }
    }
    auto row = static_cast<std::uint32_t>(n + 1);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            std::uint32_t a = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            // a (x, z), a + row (x, z + 1), a + row + 1: Cross points up (+z x +x = +y).
            g.i.insert(g.i.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    return g.Make("Plane");
}

// Flat-shaded facets between rings of latitude, ring 0 being the +y pole. 8 segments give 4 rings:
// two bands of triangles at the poles and two of quads, 48 triangles in all.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, Color32 color) {
    segments = std::max(3, segments);
    int rings = std::max(2, segments / 2);
    Geometry g{{}, {}, color};
    auto P = [&](int ring, int seg) {
        float theta = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
        float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / static_cast<float>(segments);
        return Vector3{Mathf::Sin(theta) * Mathf::Sin(phi), Mathf::Cos(theta),
                       Mathf::Sin(theta) * Mathf::Cos(phi)} *
               radius;
    };
    auto outward = [&](Vector3 a, Vector3 b, Vector3 c) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        // The sphere is centred on the origin, so the sum of the corners points outwards.
        return Vector3::Dot(n, a + b + c) >= 0;
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            Vector3 a = P(r, s), b = P(r, s + 1), c = P(r + 1, s + 1), d = P(r + 1, s);
            // At a pole two corners of the cell meet, a and b at the top, c and d at the bottom; a
            // quad there would hold a triangle without area.
            if (r == 0) {
                if (outward(a, c, d))
                    g.Tri(a, c, d);
                else
                    g.Tri(a, d, c);
            } else if (r == rings - 1) {
                if (outward(a, b, d))
                    g.Tri(a, b, d);
                else
                    g.Tri(a, d, b);
            } else if (outward(a, b, c)) {
                g.Quad(a, b, c, d);
            } else {
                g.Quad(a, d, c, b);
            }
        }
    }
    return g.Make("Sphere");
}

// ---------------------------------------------------------------------------- MeshBuilder

void AppendMeshPart(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices,
                    const Mesh& part, Vector3 offset, Quaternion rotation, Color32 color,
                    Vector3 scale) {
    // Part indices count from 0, so they are shifted past what is already there: after 24
    // vertices, index 5 becomes 29.
    auto base = static_cast<std::uint32_t>(vertices.size());
    // Normals go through the inverse scale so slanted faces stay right under uneven scaling.
    Vector3 inv{scale.x != 0 ? 1.0f / scale.x : 0, scale.y != 0 ? 1.0f / scale.y : 0,
                scale.z != 0 ? 1.0f / scale.z : 0};
    Color tint = color.ToColor();
    for (const Vertex& v : part.vertices()) {
        Vertex out = v;
        // Scale first, then turn, then move; offset is therefore in the coordinates of the
        // combined mesh.
        out.position = rotation * Vector3::Scale(v.position, scale) + offset;
        out.normal = (rotation * Vector3::Scale(v.normal, inv)).normalized();
        Color c = v.color.ToColor();
        out.color = Color32::FromColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        vertices.push_back(out);
    }
    // An odd number of negative scales mirrors the part and would turn its triangles inside out;
    // swapping the last two indices puts that right. Two negatives act like a half turn and need
    // no swap.
    bool mirrored = scale.x * scale.y * scale.z < 0;
    std::span<const std::uint32_t> idx = part.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        indices.push_back(base + idx[i]);
        indices.push_back(base + idx[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + idx[mirrored ? i + 1 : i + 2]);
    }
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, Vector3 offset, Quaternion rotation, Color32 color,
                              Vector3 scale) {
    AppendMeshPart(vertices_, indices_, part, offset, rotation, color, scale);
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string_view name) const {
    // Copies the lists, so the builder can go on adding parts and build again.
    auto m = std::make_shared<Mesh>(vertices_, indices_);
    m->setName(name);
    return m;
}

// ------------------------------------------------------------------------------- Material

Material::Material(std::string_view name, Color color, MaterialKind kind)
    : name_(name), color_(color), kind_(kind), id_(NextRenderAssetId()) {}

// A copy is an asset of its own: it gets a new id and doesn't take over the version. The texture
// is shared, not duplicated.
Material::Material(const Material& o)
    : name_(o.name_),
      color_(o.color_),
      mainTexture_(o.mainTexture_),
      ownedTexture_(o.ownedTexture_),
      textureScale_(o.textureScale_),
      kind_(o.kind_),
      blend_(o.blend_),
      glossiness_(o.glossiness_),
      emission_(o.emission_),
      id_(NextRenderAssetId()) {}

std::shared_ptr<Material> Material::Create(std::string_view name, Color color, MaterialKind kind,
                                           BlendMode blend) {
    auto m = std::make_shared<Material>(name, color, kind);
    m->setBlend(blend);
    return m;
}

// Like the other setters, raises the version even when the value is the same, so a version that
// hasn't moved means no setter has run.
void Material::setColor(Color c) {
    color_ = c;
    ++version_;
}

// Borrows the texture: the caller has to keep it alive while the material uses it. Any owned one
// is released, so t must not be one that only this material kept alive.
void Material::setMainTexture(const Texture* t) {
    mainTexture_ = t;
    ownedTexture_.reset();
    ++version_;
}

void Material::setMainTexture(std::shared_ptr<const Texture> t) {
    mainTexture_ = t.get();
    ownedTexture_ = std::move(t);
    ++version_;
}

void Material::setTextureScale(Vector2 s) {
    textureScale_ = s;
    ++version_;
}

void Material::setKind(MaterialKind k) {
    kind_ = k;
    ++version_;
}

void Material::setBlend(BlendMode b) {
    blend_ = b;
    ++version_;
}

void Material::setGlossiness(float g) {
    // Held to 0 to 1, the range over which the lit shader mixes its exponent.
    glossiness_ = Mathf::Clamp01(g);
    ++version_;
}

void Material::setEmission(float e) {
    emission_ = Mathf::Clamp01(e);
    ++version_;
}

}  // namespace lf

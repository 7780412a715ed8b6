// Meshes built in code: sizes, counts, unit normals, outward faces; composites; textures.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/render.h"

namespace lf {
namespace {

// One row of the shape table. The mesh is held as a function, so it is built inside the running
// test and not while the tests are being registered.
struct BuilderCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    int vertices;
    int triangles;
    Vector3 size;
    bool closed;  // a closed convex solid: every face looks away from its inside
    // Where the bounds should be centred; the default suits shapes built around the origin, so
    // only an off-centre one has to give it.
    Vector3 centre = {};
};

class MeshBuilders : public ::testing::TestWithParam<BuilderCase> {};

// Runs the same checks on each shape in the table: counts and bounds first, then unit normals,
// then the direction of each triangle. The closed flag adds a test against a point inside the
// solid.
TEST_P(MeshBuilders, CountsBoundsAndNormals) {
    const BuilderCase& c = GetParam();
    auto mesh = c.build();
    EXPECT_EQ(mesh->vertexCount(), c.vertices);
    EXPECT_EQ(mesh->triangleCount(), c.triangles);
    Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(mesh->bounds().center, c.centre), 0.0f, 1e-4f);

    // The average corner lies strictly inside a convex solid.
    Vector3 inside;
    for (const Vertex& v : mesh->vertices()) inside += v.position;
    inside = inside / static_cast<float>(mesh->vertexCount());

    for (const Vertex& v : mesh->vertices()) EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);

    auto idx = mesh->indices();
    auto verts = mesh->vertices();
    // Written as t + 2 < size because the size is unsigned: size - 2 would wrap round to a huge
    // number for an empty mesh.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vertex& a = verts[idx[t]];
        const Vertex& b = verts[idx[t + 1]];
        const Vertex& d = verts[idx[t + 2]];
        Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
        // Stops the test here, since a triangle without area has no direction and the dot products
        // below would mean nothing.
        ASSERT_GT(face.magnitude(), 0.0f) << c.name << " has a degenerate triangle " << t / 3;
        // The corners' order and the normals agree (the renderer culls by that order).
        EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + d.normal), 0.0f)
            << c.name << " triangle " << t / 3;
        // A flat sheet has no inside: its average corner lies in the sheet, so this product would
        // be zero for a correct triangle as well.
        if (c.closed) {
            Vector3 centroid = (a.position + b.position + d.position) / 3.0f;
            EXPECT_GT(Vector3::Dot(face, centroid - inside), 0.0f)
                << c.name << " triangle " << t / 3;
        }
    }
}

// The counts follow from corners that are not shared between faces with different normals. The
// 8-sided cylinder has 2 x 9 side vertices, the seam doubled, and 9 for each cap: 36, with 16 + 8
// + 8 triangles. The minimum prism has corners at z = 1 and z = -0.5, hence a depth of 1.5 and a
// centre at 0.25. The sphere's 112 fits 16 separate triangles at the poles and 16 quads between
// them.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBuilders,
    ::testing::Values(
        BuilderCase{"Box",
                    [] {
                        // Six faces with four corners of their own give 24 vertices, and two
                        // triangles each give 12.
                        return Mesh::Box({2, 1, 3});
                    },
                    24,
                    12,
                    {2, 1, 3},
                    true},
        BuilderCase{"BevelBox",
                    [] {
                        // Six faces and twelve edge strips are quads, and eight corners are
                        // triangles: 24 + 48 + 24 vertices and 12 + 24 + 8 triangles.
                        return Mesh::BevelBox({2, 1, 3}, 0.1f);
                    },
                    96,
                    44,
                    {2, 1, 3},
                    true},
        // A bevel larger than a third of the smallest side is cut back; the size holds.
        BuilderCase{"BevelBoxClamped",
                    [] {
                        return Mesh::BevelBox({1, 1, 1}, 5.0f);
                    },
                    96,
                    44,
                    {1, 1, 1},
                    true},
        BuilderCase{
            "Cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 8); }, 36, 32, {1, 2, 1}, true},
        // Fewer than three segments make a triangular prism, never a flat sliver.
        BuilderCase{"CylinderMinimum",
                    [] { return Mesh::Cylinder(1.0f, 1.0f, 1); },
                    16,
                    12,
                    {1.7320508f, 1, 1.5f},
                    true,
                    {0, 0, 0.25f}},
        BuilderCase{"Wedge",
                    [] {
                        // Three quads and two triangular ends: 12 + 6 vertices and 6 + 2
                        // triangles.
                        return Mesh::Wedge({1, 2, 3});
                    },
                    18,
                    8,
                    {1, 2, 3},
                    true},
        BuilderCase{"Plane",
                    [] {
                        // Three cells a side need four rows of four vertices, 16 in all, and make
                        // 3 x 3 x 2 = 18 triangles. This is the one shape that is not closed.
                        return Mesh::Plane({4, 6}, 3);
                    },
                    16,
                    18,
                    {4, 0, 6},
                    false},
        BuilderCase{"Sphere", [] { return Mesh::Sphere(1.0f, 8); }, 112, 48, {2, 2, 2}, true}),
    [](const auto& info) { return info.param.name; });

TEST(MeshBuilder, PlacesRotatesScalesAndTintsParts) {
    MeshBuilder b;
    auto box = Mesh::Box({1, 1, 3});
    // The scale works along the part's own axes before the turn, and the colour tints this part
    // only.
    b.Add(*box, {2, 0, 0}, Quaternion::Euler(0, 90, 0), Color32(255, 0, 0, 255), {1, 2, 1});
    b.Add(*box, {-2, 0, 0});
    auto mesh = b.Build("Pair");
    EXPECT_EQ(mesh->name(), "Pair");
    EXPECT_EQ(mesh->vertexCount(), 48);
    EXPECT_EQ(mesh->triangleCount(), 24);
    // The first part turned a quarter about y: its 3-long side now runs along x.
    Bounds bounds = mesh->bounds();
    // The turned part reaches 1.5 either side of x = 2, so its end is at 3.5. The other part is 1
    // wide around x = -2 and ends at -2.5.
    EXPECT_NEAR(bounds.max().x, 3.5f, 1e-4f);
    EXPECT_NEAR(bounds.min().x, -2.5f, 1e-4f);
    // The height of 2 comes from the first part's y scale, and the depth of 3 from the second
    // part, which was not turned.
    EXPECT_NEAR(bounds.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.size().z, 3.0f, 1e-4f);
    EXPECT_EQ(mesh->vertices()[0].color, Color32(255, 0, 0, 255));
    // Parts are stored in the order they were added, 24 vertices each, so index 24 is the first
    // vertex of the second box. It was given no tint and stays white.
    EXPECT_EQ(mesh->vertices()[24].color, Color32(255, 255, 255, 255));
    for (std::uint32_t i : mesh->indices()) EXPECT_LT(i, 48u);
}

TEST(MeshBuilder, MirroredPartsKeepOutwardFaces) {
    MeshBuilder b;
    // A scale of -1 on one axis mirrors the part, which reverses the order of its corners as seen
    // from outside. Unless Add turns that order back, the faces would point inwards and be culled.
    b.Add(*Mesh::Wedge({1, 1, 1}), {}, {}, {}, {-1, 1, 1});
    auto mesh = b.Build();
    auto idx = mesh->indices();
    auto v = mesh->vertices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vector3 face = Vector3::Cross(v[idx[t + 1]].position - v[idx[t]].position,
                                      v[idx[t + 2]].position - v[idx[t]].position);
        // One corner's normal is enough here, because the faces of a wedge are flat.
        EXPECT_GT(Vector3::Dot(face, v[idx[t]].normal), 0.0f);
    }
}

TEST(Mesh, SetDataDropsTrianglesThatPointPastTheVertices) {
    Mesh m;
    std::vector<Vertex> verts(3);
    verts[1].position = {1, 0, 0};
    verts[2].position = {0, 0, 1};
    std::uint32_t before = m.version();
    // Seven indices: 0, 1, 2 is kept, 0, 1, 7 is dropped because there are only three vertices,
    // and the last 2 is left over without a full triangle.
    m.SetData(verts, {0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(m.triangleCount(), 1);
    EXPECT_GT(m.version(), before);
    EXPECT_NEAR(m.bounds().size().x, 1.0f, 1e-6f);
}

TEST(Mesh, IdsAreUnique) {
    auto a = Mesh::Box({1, 1, 1});
    auto b = Mesh::Box({1, 1, 1});
    // Equal shapes still get different ids, so an id tells mesh objects apart, not their contents.
    EXPECT_NE(a->id(), b->id());
}

TEST(Texture, EditsBumpTheVersionAndWrongSizesAreRefused) {
    Texture t(4, 2, Color32(1, 2, 3, 4));
    EXPECT_EQ(t.pixels().size(), 8u);
    std::uint32_t v0 = t.version();
    t.SetPixel(3, 1, Color32(9, 9, 9, 9));
    EXPECT_EQ(t.GetPixel(3, 1), Color32(9, 9, 9, 9));
    EXPECT_GT(t.version(), v0);
    std::uint32_t v1 = t.version();
    t.SetPixel(4, 0, Color32(7, 7, 7, 7));  // off the edge: ignored
    // An ignored edit leaves the version alone, so whoever watches it sees no change where there
    // was none.
    EXPECT_EQ(t.version(), v1);
    std::vector<Color32> wrong(5);
    // A 4 x 2 texture needs exactly 8 pixels. Five are refused as a whole, with no version bump.
    EXPECT_FALSE(t.SetPixels(wrong));
    EXPECT_EQ(t.version(), v1);
    std::vector<Color32> right(8, Color32(5, 5, 5, 5));
    EXPECT_TRUE(t.SetPixels(right));
    EXPECT_EQ(t.GetPixel(-3, 99), Color32(5, 5, 5, 5));  // reads clamp to the edge
    t.mutablePixels()[0] = Color32(0, 0, 0, 0);
    // Read after the direct write, so that the rise checked below can only come from Apply.
    std::uint32_t v2 = t.version();
    t.Apply();
    EXPECT_GT(t.version(), v2);
}

TEST(Texture, CheckerAlternatesCells) {
    auto t = Texture::Checker(8, 2, Color32(255, 255, 255, 255), Color32(0, 0, 0, 255));
    EXPECT_EQ(t->GetPixel(0, 0), Color32(255, 255, 255, 255));
    // The 2 is the number of cells along a side, so each is 8 / 2 = 4 pixels wide. Pixel (4, 0)
    // lies in cell (1, 0), whose odd sum takes the second colour; (4, 4) lies in cell (1, 1) and
    // is back to the first.
    EXPECT_EQ(t->GetPixel(4, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(t->GetPixel(4, 4), Color32(255, 255, 255, 255));
}

}  // namespace
}  // namespace lf

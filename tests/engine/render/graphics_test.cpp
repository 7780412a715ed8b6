// The Graphics service: quality levels, the lists of drawables, the main camera, scene looks,
// world bounds, lines and the camera's projection.

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace lf {
namespace {

using test::RenderTest;

// Levels outside 0 to 2 are clamped to the nearest end: -3 gives the settings of 0, and 9 those of
// 2.
TEST(Quality, LevelsSetShadowsRenderScaleAndMultisampling) {
    struct Case {
        int level;
        int clamped;
        bool shadows;
        float scale;
        int msaa;
    };
    for (Case c :
         {Case{0, 0, false, 0.5f, 0}, Case{1, 1, false, 1.0f, 0}, Case{2, 2, true, 1.0f, 4},
          Case{-3, 0, false, 0.5f, 0}, Case{9, 2, true, 1.0f, 4}}) {
        QualitySettings q = Graphics::QualityForLevel(c.level);
        EXPECT_EQ(q.level, c.clamped) << c.level;
        EXPECT_EQ(q.shadows, c.shadows) << c.level;
        // The map size has to agree with the shadow flag: zero when shadows are off, positive when
        // they are on.
        EXPECT_EQ(q.shadowMapSize > 0, c.shadows) << c.level;
        EXPECT_FLOAT_EQ(q.renderScale, c.scale) << c.level;
        EXPECT_EQ(q.msaaSamples, c.msaa) << c.level;
    }
}

TEST_F(RenderTest, QualityFollowsTheAppsLevel) {
    app().SetQualityLevel(0, true);
    EXPECT_FALSE(gfx().quality().shadows);
    EXPECT_EQ(gfx().quality().msaaSamples, 0);
    app().SetQualityLevel(2, false);
    EXPECT_TRUE(gfx().quality().shadows);
    // Built without the fixture's app, so its level comes from the fallback.
    HeadlessGraphics alone;
    alone.SetFallbackQualityLevel(1);
    EXPECT_EQ(alone.qualityLevel(), 1);
}

// The lists hold what can be drawn right now, so they must shrink and grow with both the object's
// active state and the component's enabled state.
TEST_F(RenderTest, DrawablesAreListedWhileEnabledAndActive) {
    auto mesh = Mesh::Box({1, 1, 1});
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    GameObject& c = Make("C");
    MeshRenderer& ra = a.AddComponent<MeshRenderer>(mesh, nullptr);
    MeshRenderer& rb = b.AddComponent<MeshRenderer>(mesh, nullptr);
    MeshRenderer& rc = c.AddComponent<MeshRenderer>(mesh, nullptr);
    LineRenderer& line = c.AddComponent<LineRenderer>();
    ASSERT_EQ(gfx().meshRenderers().size(), 3u);
    ASSERT_EQ(gfx().lineRenderers().size(), 1u);

    // Two separate ways to leave the list: A goes through its object, B through its component, and
    // only C's renderer remains.
    a.SetActive(false);
    rb.setEnabled(false);
    ASSERT_EQ(gfx().meshRenderers().size(), 1u);
    EXPECT_EQ(gfx().meshRenderers()[0], &rc);
    a.SetActive(true);
    rb.setEnabled(true);
    EXPECT_EQ(gfx().meshRenderers().size(), 3u);

    line.setEnabled(false);
    EXPECT_TRUE(gfx().lineRenderers().empty());

    Destroy(c);
    // Frames run before the list is read, so the test does not ask for removal at the moment of
    // the Destroy call.
    Frames();
    ASSERT_EQ(gfx().meshRenderers().size(), 2u);
    // Checks membership only, leaving the order of the list open.
    for (MeshRenderer* r : gfx().meshRenderers()) EXPECT_TRUE(r == &ra || r == &rb);
}

TEST_F(RenderTest, MainCameraPrefersTheOneMarkedMain) {
    EXPECT_EQ(gfx().mainCamera(), nullptr);
    Camera& side = Make("Side").AddComponent<Camera>();
    // An unmarked camera still serves while there is no better one; with no camera at all the
    // result is null.
    side.isMain = false;
    EXPECT_EQ(gfx().mainCamera(), &side);
    Camera& main = Make("Main").AddComponent<Camera>();
    EXPECT_EQ(gfx().mainCamera(), &main);
    // A disabled camera no longer counts even when marked main, so the choice returns to the side
    // camera.
    main.setEnabled(false);
    EXPECT_EQ(gfx().mainCamera(), &side);
}

TEST_F(RenderTest, EachSceneStartsFromTheDefaultLook) {
    rt().scenes().AddToBuild("Dusk", [](Engine& e) {
        e.graphics().renderSettings().skyColor = {0.9f, 0.4f, 0.2f};
        e.graphics().renderSettings().fogEnd = 90;
    });
    // Sets nothing itself, so any value left over from Dusk would show up in the checks below.
    rt().scenes().AddToBuild("Plain", [](Engine&) {});
    ASSERT_TRUE(rt().StartScene("Dusk"));
    EXPECT_FLOAT_EQ(gfx().renderSettings().fogEnd, 90);
    rt().scenes().LoadScene("Plain");
    Frames();
    EXPECT_EQ(gfx().renderSettings().skyColor, RenderSettings{}.skyColor);
    EXPECT_FLOAT_EQ(gfx().renderSettings().fogEnd, RenderSettings{}.fogEnd);
}

// Bounds are axis-aligned in world space, so they are worked out from the transformed box. Here 2
// x 1 x 4 scaled by 2 along z becomes 2 x 1 x 8, and the quarter turn about y swaps x and z,
// giving 8 x 1 x 2. Local bounds stay as the mesh has them.
TEST_F(RenderTest, WorldBoundsFollowPositionRotationScaleAndParents) {
    GameObject& go = Make("Box", {10, 0, 0});
    go.transform().setEulerAngles({0, 90, 0});
    go.transform().setLocalScale({1, 1, 2});
    MeshRenderer& r = go.AddComponent<MeshRenderer>(Mesh::Box({2, 1, 4}), nullptr);
    Bounds b = r.bounds();
    ExpectNear(b.center, {10, 0, 0});
    ExpectNear(b.size(), {8, 1, 2});
    ExpectNear(r.localBounds().size(), {2, 1, 4});

    GameObject& parent = Make("Parent", {0, 5, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = rt().CreateObject("Child", &parent.transform());
    child.transform().setLocalPosition({1, 0, 0});
    MeshRenderer& cr = child.AddComponent<MeshRenderer>(Mesh::Box({1, 1, 1}), nullptr);
    // The parent's scale applies to the child's offset before the parent's position is added: 1 *
    // 2 + 0 = 2 in x, and 0 * 2 + 5 = 5 in y.
    ExpectNear(cr.bounds().center, {2, 5, 0});
    ExpectNear(cr.bounds().size(), {2, 2, 2});

    // Without a mesh the bounds shrink to a point at the object's position.
    MeshRenderer& empty = Make("Empty", {3, 4, 5}).AddComponent<MeshRenderer>();
    ExpectNear(empty.bounds().center, {3, 4, 5});
    ExpectNear(empty.bounds().size(), {0, 0, 0});
}

TEST_F(RenderTest, LinePointsInLocalOrWorldSpace) {
    GameObject& go = Make("Gun", {0, 1, 0});
    go.transform().setEulerAngles({0, 90, 0});
    LineRenderer& line = go.AddComponent<LineRenderer>();
    line.SetPosition(1, {0, 0, 2});
    ExpectNear(line.WorldPosition(1), {0, 0, 2});
    line.useWorldSpace = false;
    // The quarter turn about y carries local +z onto world +x, so (0, 0, 2) becomes (2, 0, 0), and
    // the object's position lifts it to (2, 1, 0).
    ExpectNear(line.WorldPosition(1), {2, 1, 0});
    line.SetPosition(2, {9, 9, 9});  // a two-point line has no third point
    ExpectNear(line.GetPosition(1), {0, 0, 2});
    // A negative index reads as the first point.
    ExpectNear(line.GetPosition(-1), line.GetPosition(0));
}

TEST_F(RenderTest, CameraSeesPlusXRightAndPlusYUp) {
    GameObject& go = Make("Cam", {0, 0, -10});
    Camera& cam = go.AddComponent<Camera>();
    const Vector2 screen{540, 960};
    // The camera sits at z = -10 looking along +z, so the origin lands mid-screen, at half of 540
    // and half of 960, with its distance of 10 returned in z.
    Vector3 ahead = cam.WorldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(ahead.x, 270, 1e-3f);
    EXPECT_NEAR(ahead.y, 480, 1e-3f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}, screen).x, 270);
    // Screen y grows downwards, so a point higher in the world has a smaller y.
    EXPECT_LT(cam.WorldToScreenPoint({0, 1, 0}, screen).y, 480);

    // The shift is in half-screens: 0.5 * 480 = 240 pixels, moving the centre from 480 up to 240.
    cam.lensShift = {0, 0.5f};
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 0}, screen).y, 240, 1e-3f);

    // Depth runs from -1 at the near plane to 1 at the far plane.
    Matrix4x4 p = cam.ProjectionMatrix(0.5625f);
    // Applies just the depth terms of the matrix, indexed column first, and divides by z because w
    // equals the distance ahead of the camera.
    auto ndcZ = [&](float z) { return (p.m[2][2] * z + p.m[3][2]) / z; };
    EXPECT_NEAR(ndcZ(cam.nearClipPlane), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcZ(cam.farClipPlane), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace lf

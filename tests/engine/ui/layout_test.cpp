// Canvas scaling, anchored rectangles on phone, tablet and landscape screens, safe areas.

#include <cmath>
#include <string>

#include "engine/ui/safe_area.h"
#include "ui_fixture.h"

namespace lf::test {
namespace {

// Compares field by field, so a failure names the coordinate that is off. The default tolerance
// absorbs float rounding.
void ExpectRect(Rect got, Rect want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

struct Shape {
    const char* name;
    Vector2 screen;
    // The smaller of width / 1080 and height / 1920. For the tablet these are 1.42 and 1.067, so
    // height decides.
    float scale;     // pixels per canvas unit
    // Follows from the other two as screen / scale: 1920 / 0.5625 = 3413.33 units for the
    // landscape width.
    Vector2 canvas;  // canvas size in units
};

// Tall phone, 4:3 tablet, landscape desktop window and the headless default.
const Shape kShapes[] = {
    {"tall phone", {1080, 2340}, 1.0f, {1080, 2340}},
    {"4:3 tablet", {1536, 2048}, 2048.0f / 1920.0f, {1440, 1920}},
    {"landscape", {1920, 1080}, 1080.0f / 1920.0f, {3413.333f, 1920}},
    {"headless", {540, 960}, 0.5f, {1080, 1920}},
};

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, CanvasFitsTheReferenceBothWaysOnEveryShape) {
    Canvas* canvas = MakeCanvas().GetComponent<Canvas>();
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        ui().SetScreenSize(s.screen);
        // A new screen size reaches the canvas's scale and size through a layout pass, so each
        // shape needs one before it is checked.
        ui().UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-4f);
        EXPECT_NEAR(canvas->size().x, s.canvas.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, s.canvas.y, 0.01f);
        // The whole 1080 x 1920 reference layout is on screen.
        EXPECT_GE(canvas->size().x + 1e-3f, 1080.0f);
        // The tight axis equals the reference exactly, so a small allowance keeps rounding from
        // failing it.
        EXPECT_GE(canvas->size().y + 1e-3f, 1920.0f);
        EXPECT_NEAR(ui().scaleFactor(), s.scale, 1e-4f);
    }
}

TEST_F(LayoutTest, MatchWidthOrHeightBlendsInLogSpace) {
    // The width ratio is 2160 / 1080 = 2 and the height ratio 1920 / 1920 = 1. A match of 0 takes
    // the width's ratio and a match of 1 the height's.
    EXPECT_NEAR(
        Canvas::ScaleFor({2160, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0), 2.0f,
        1e-5f);
    EXPECT_NEAR(
        Canvas::ScaleFor({2160, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1), 1.0f,
        1e-5f);
    // Halfway in log space is 2 to the power 0.5, about 1.414; a linear blend would give 1.5.
    EXPECT_NEAR(
        Canvas::ScaleFor({2160, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f),
        std::sqrt(2.0f), 1e-5f);
    // Nonsense sizes fall back to 1 rather than dividing by zero.
    EXPECT_EQ(Canvas::ScaleFor({0, 0}, {1080, 1920}, ScreenMatchMode::Expand, 0.5f), 1.0f);
    // One zero in the reference is enough for the fallback, even though the height alone would
    // give a usable 0.5.
    EXPECT_EQ(Canvas::ScaleFor({540, 960}, {0, 1920}, ScreenMatchMode::Expand, 0.5f), 1.0f);
}

// A HUD laid out once holds on every shape: corners stay in corners, stretched bars span the
// width, a centred panel stays centred and on screen.
TEST_F(LayoutTest, AnchoredRectanglesHoldOnEveryShape) {
    GameObject& canvas = MakeCanvas();
    // The given point serves as anchor and pivot alike, so the offset places the box's top right
    // corner 40 units in from the canvas's corner, and the box extends left and down from there.
    auto& coins = *MakeRect(canvas.transform(), "Coins", {1, 1}, {-40, -40}, {300, 120})
                       .GetComponent<RectTransform>();
    auto& bar = runtime_.CreateObject("Bar", &canvas.transform()).AddComponent<RectTransform>();
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    // Where the anchors are apart, the size is added to the distance between them: 1080 - 80 =
    // 1000 wide on the phone. Vertically they coincide, so 160 is the height itself.
    bar.sizeDelta = {-80, 160};
    bar.setAnchoredPosition({0, 40});
    auto& panel = *MakeRect(canvas.transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {900, 1200})
                       .GetComponent<RectTransform>();

    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        ui().SetScreenSize(s.screen);
        ui().UpdateLayout();
        float k = s.scale;
        Vector2 c = s.canvas;
        ExpectRect(coins.canvasRect(), {c.x - 340, c.y - 160, 300, 120});
        // Canvas y runs up from the bottom and pixel y down from the top. The 40 unit gap at the
        // top therefore becomes y = 40 * k, whatever the canvas height.
        ExpectRect(coins.pixelRect(), {(c.x - 340) * k, 40 * k, 300 * k, 120 * k}, 0.05f);
        ExpectRect(bar.canvasRect(), {40, 40, c.x - 80, 160});
        ExpectRect(panel.canvasRect(), {c.x / 2 - 450, c.y / 2 - 600, 900, 1200});
        EXPECT_NEAR(panel.pixelRect().center().x, s.screen.x / 2, 0.05f);
        EXPECT_NEAR(panel.pixelRect().center().y, s.screen.y / 2, 0.05f);
        // The local rectangle is measured from the pivot. With the pivot at the top right it lies
        // wholly on the negative side, and no screen shape changes it.
        EXPECT_EQ(coins.rect(), (Rect{-300, -120, 300, 120}));
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndOffsetsStretch) {
    GameObject& canvas = MakeCanvas();
    auto& panel = *MakeRect(canvas.transform(), "Panel", {0, 0}, {100, 200}, {600, 400})
                       .GetComponent<RectTransform>();
    auto& inner = runtime_.CreateObject("Inner", &panel.transform()).AddComponent<RectTransform>();
    // The insets are left, bottom, right and top. Inside the 600 x 400 panel at (100, 200) they
    // leave 600 - 40 = 560 by 400 - 60 = 340, starting at (110, 220).
    inner.Stretch(10, 20, 30, 40);
    auto& corner = *MakeRect(panel.transform(), "Corner", {1, 0}, {-5, 5}, {50, 50})
                        .GetComponent<RectTransform>();
    ui().UpdateLayout();
    ExpectRect(inner.canvasRect(), {110, 220, 560, 340});
    EXPECT_NEAR(inner.offsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(inner.offsetMin().y, 20, 1e-4f);
    // Measured from the parent's top right corner, so an inset on that side is negative.
    EXPECT_NEAR(inner.offsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(inner.offsetMax().y, -40, 1e-4f);
    // The right edge sits 5 units inside the panel's edge at 700, so the left one is at 695 - 50 =
    // 645.
    ExpectRect(corner.canvasRect(), {645, 205, 50, 50});

    // Moves the top right corner alone. The lower left one stays at (110, 220), and the size grows
    // by the 30 and 40 units given up.
    inner.setOffsetMax({0, 0});
    ui().UpdateLayout();
    ExpectRect(inner.canvasRect(), {110, 220, 590, 380});
}

// ButtonScale pulses a button through its Transform scale: it grows about its pivot, and so
// does everything under it.
TEST_F(LayoutTest, ScaleGrowsAboutThePivotAndCarriesChildren) {
    GameObject& canvas = MakeCanvas();
    GameObject& button = MakeRect(canvas.transform(), "Button", {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto& label = runtime_.CreateObject("Label", &button.transform()).AddComponent<RectTransform>();
    label.Stretch(20, 20, 20, 20);
    auto& rt = *button.GetComponent<RectTransform>();
    rt.setLocalScale({1.5f, 1.5f, 1});
    ui().UpdateLayout();
    // The canvas centre is (540, 960) and 400 x 200 becomes 600 x 300, so half of that is taken
    // off each way.
    ExpectRect(rt.canvasRect(), {540 - 300, 960 - 150, 600, 300});
    // The label's insets scale as well: it is 360 x 160 before scaling and 540 x 240 after.
    ExpectRect(label.canvasRect(), {540 - 270, 960 - 120, 540, 240});
    EXPECT_NEAR(label.pixelsPerUnit().x, 0.75f, 1e-5f);  // 0.5 canvas scale x 1.5

    rt.pivot = {0, 0};  // scaling about the bottom-left corner keeps that corner still
    ui().UpdateLayout();
    // The pivot sits on the anchor at the canvas centre, so that is where the corner must be, with
    // the scale of 1.5 still applied.
    Vector2 corner = rt.canvasRect().min();
    EXPECT_NEAR(corner.x, 540, 1e-3f);
    EXPECT_NEAR(corner.y, 960, 1e-3f);
}

TEST_F(LayoutTest, SafeAreaKeepsControlsClearWhileBackdropsReachTheEdges) {
    GameObject& canvas = MakeCanvas();
    ui().SetScreenSize({1080, 2340});
    ui().SetSafeArea({132, 102, 0, 0});  // pixels: a notch and a home bar
    auto& top = *MakeRect(canvas.transform(), "Top", {0.5f, 1}, {0, 0}, {400, 100})
                     .GetComponent<RectTransform>();
    auto& bottom = *MakeRect(canvas.transform(), "Bottom", {0.5f, 0}, {0, 0}, {400, 100})
                        .GetComponent<RectTransform>();
    auto& backdrop =
        runtime_.CreateObject("Backdrop", &canvas.transform()).AddComponent<RectTransform>();
    backdrop.Stretch();
    // The exemption applies to this rectangle and is not inherited: Close, its child, still keeps
    // below the notch.
    backdrop.ignoreSafeArea = true;
    auto& close = *MakeRect(backdrop.transform(), "Close", {1, 1}, {0, 0}, {120, 120})
                       .GetComponent<RectTransform>();
    ui().UpdateLayout();

    EXPECT_NEAR(top.pixelRect().yMin(), 132, 1e-3f);
    EXPECT_NEAR(bottom.pixelRect().yMax(), 2340 - 102, 1e-3f);
    ExpectRect(backdrop.pixelRect(), {0, 0, 1080, 2340});
    // Close hangs from the top right of a backdrop that reaches pixel 0, yet starts at 132, while
    // its right edge touches the screen's edge because there is no side inset.
    EXPECT_NEAR(close.pixelRect().yMin(), 132, 1e-3f);
    EXPECT_NEAR(close.pixelRect().xMax(), 1080, 1e-3f);
    // The safe height is 2340 less both insets, 132 + 102 = 234, which leaves 2106.
    ExpectRect(ui().safeRect(), {0, 132, 1080, 2340 - 234});

    // A canvas may opt out (a full-screen ad overlay draws its own frame).
    canvas.GetComponent<Canvas>()->applySafeArea = false;
    ui().UpdateLayout();
    // With the canvas opted out, the same rectangle moves up to the real edge.
    EXPECT_NEAR(top.pixelRect().yMin(), 0, 1e-3f);
}

TEST_F(LayoutTest, AbsurdSafeAreasAndScreenSizesAreTamed) {
    ui().SetScreenSize({540, 960});
    // The top and bottom insets add up to 1800 on a screen of 960, so they are cut until 480
    // remain, split evenly because they were equal.
    ui().SetSafeArea({900, 900, -5, NAN});
    Rect safe = ui().safeRect();
    EXPECT_NEAR(safe.height, 480, 1e-3f);  // never less than half the screen
    EXPECT_NEAR(safe.y, 240, 1e-3f);
    EXPECT_EQ(safe.width, 540);
    // Negative and NaN insets both count as zero, which leaves the full width of 540.
    EXPECT_EQ(ui().safeArea().left, 0);
    EXPECT_EQ(ui().safeArea().right, 0);

    ui().SetScreenSize({0, 0});  // a minimised window
    EXPECT_EQ(ui().screenSize(), (Vector2{540, 960}));
    // One bad coordinate rejects the whole size; the valid 100 is not taken on its own.
    ui().SetScreenSize({NAN, 100});
    EXPECT_EQ(ui().screenSize(), (Vector2{540, 960}));
}

TEST_F(LayoutTest, HiddenObjectsAreNotLaidOutAndObjectsWithoutRectsFillTheirParent) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas.transform(), "Panel", {0, 0}, {0, 0}, {200, 200});
    // Without a rectangle of its own the group passes on the panel's 200 x 200, so a 10 unit leaf
    // in the top right corner starts at 190.
    GameObject& group = runtime_.CreateObject("Group", &panel.transform());  // no RectTransform
    auto& leaf = *MakeRect(group.transform(), "Leaf", {1, 1}, {0, 0}, {10, 10})
                      .GetComponent<RectTransform>();
    GameObject& hidden = MakeRect(canvas.transform(), "Hidden", {0, 0}, {0, 0}, {10, 10});
    hidden.SetActive(false);
    ui().UpdateLayout();
    ExpectRect(leaf.canvasRect(), {190, 190, 10, 10});
    // Callers can ask this before reading a rectangle, as a hidden object has not been given one
    // by the pass.
    EXPECT_FALSE(hidden.GetComponent<RectTransform>()->laidOut());
}

// The expected insets matter only when ok is true, and errorPart only when it is false.
struct SafeAreaCase {
    const char* text;
    bool ok;
    SafeAreaInsets want;
    const char* errorPart;
};

TEST(SafeAreaOption, ParsesPixelsAndExplainsMistakes) {
    // Two numbers set top and bottom with zero sides, and four set all the insets; one, three or
    // five are refused. Spaces around numbers are ignored, while "nan" is refused although some
    // number parsers accept it.
    const SafeAreaCase cases[] = {
        {"88,34", true, {88, 34, 0, 0}, ""},
        {" 88 , 34 ", true, {88, 34, 0, 0}, ""},
        {"0,0", true, {0, 0, 0, 0}, ""},
        {"44.5,20,10,12", true, {44.5f, 20, 10, 12}, ""},
        {"88", false, {}, "TOP,BOTTOM"},
        {"88,34,1", false, {}, "TOP,BOTTOM"},
        {"1,2,3,4,5", false, {}, "at most four"},
        {"88,abc", false, {}, "bottom inset \"abc\""},
        {",34", false, {}, "top inset"},
        {"-1,34", false, {}, "between 0 and 4096"},
        {"88,99999", false, {}, "between 0 and 4096"},
        {"nan,3", false, {}, "not a number"},
        {"", false, {}, "top inset"},
    };
    for (const SafeAreaCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so a message left by an earlier mistake cannot satisfy a later one.
        std::string error;
        auto got = ParseSafeAreaInsets(c.text, error);
        // Stops the test on a mismatch, so the value is not dereferenced when parsing failed.
        ASSERT_EQ(got.has_value(), c.ok) << error;
        if (c.ok)
            EXPECT_EQ(*got, c.want);
        else
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace lf::test

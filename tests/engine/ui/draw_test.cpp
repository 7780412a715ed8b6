// The draw list the renderer receives: order, pixel geometry, looks of states.

#include "engine/ui/ui_draw_context.h"
#include "ui_fixture.h"

namespace lf::test {
namespace {

class DrawTest : public UiTest {
  protected:
    DrawTest() : canvas_(MakeCanvas()) {}
    Transform& canvas() { return canvas_.transform(); }
    // Builds the list afresh and returns a view that does not own the commands, so call it again
    // after each change and drop the earlier view.
    std::span<const UiDrawCommand> Build() {
        ui().BuildDrawList();
        return ui().drawList().commands();
    }
    GameObject& canvas_;
};

TEST_F(DrawTest, RaisedButtonDrawsItsEdgeAndSinksWhilePressed) {
    Button& b = MakeWidget<Button>(canvas(), "Play", {0.5f, 0.5f}, {0, 0}, {400, 200});
    Image& face = *b.GetComponent<Image>();
    face.color = {0.2f, 0.6f, 1.0f, 1};
    face.cornerRadius = 40;
    face.bottomEdge = 20;
    auto cmds = Build();
    ASSERT_EQ(cmds.size(), 2u);
    // 540 x 960 pixels: half scale. The strip spans the whole button, the face sits 10 px up.
    const UiDrawCommand& strip = cmds[0];
    const UiDrawCommand& top = cmds[1];
    EXPECT_EQ(strip.type, UiDrawType::RoundedRect);
    // The 400 x 200 button is 200 x 100 pixels around the centre (270, 480), so it runs from x 170
    // and down to y 530.
    EXPECT_FLOAT_EQ(strip.x0, 170);
    EXPECT_FLOAT_EQ(strip.y1, 530);
    EXPECT_FLOAT_EQ(top.y0, 430);
    // The edge of 20 units is 10 pixels, so the face ends at 520 and keeps 90 of the 100 pixels.
    EXPECT_FLOAT_EQ(top.y1, 520);
    EXPECT_FLOAT_EQ(top.radius, 20);
    EXPECT_EQ(top.color, ToColor32(face.color));
    // The strip is a darker shade of the face.
    EXPECT_LT(strip.color.b, top.color.b);

    Down(0, Centre(b));
    // The press takes effect in a frame, so the list is built again after it.
    Frame();
    cmds = Build();
    ASSERT_EQ(cmds.size(), 1u);  // sunk onto the strip, which it now covers
    // The face keeps its 90 pixels and moves down by 10, from 430 to 440.
    EXPECT_FLOAT_EQ(cmds[0].y0, 440);
    EXPECT_FLOAT_EQ(cmds[0].y1, 530);
    EXPECT_EQ(cmds[0].color, ToColor32(Multiply(face.color, b.colors.pressedColor)));
    // Lets go, so the test does not end with a finger held down.
    Up(0, Centre(b));
    Frame();
}

TEST_F(DrawTest, TextScalesWithTheCanvasAndItsRectangle) {
    GameObject& go = MakeRect(canvas(), "Hint", {0.5f, 1}, {0, -100}, {800, 120});
    Text& t = go.AddComponent<Text>();
    t.setText("AVOID RAY");
    t.fontSize = 80;
    t.bold = true;
    t.outlineWidth = 6;
    t.alignment = TextAnchor::LowerRight;
    t.color = {1, 1, 1, 0.5f};
    // With the canvas at half scale this makes 0.75 in all: the font comes to 60 pixels and the
    // outline to 4.5.
    go.GetComponent<RectTransform>()->setLocalScale({1.5f, 1.5f, 1});
    auto cmds = Build();
    ASSERT_EQ(cmds.size(), 1u);
    const UiDrawCommand& c = cmds[0];
    EXPECT_EQ(c.type, UiDrawType::Text);
    EXPECT_EQ(c.text, "AVOID RAY");
    // The command stays valid only as long as the widget's text is neither changed nor destroyed.
    EXPECT_EQ(c.text.data(), t.text.data());  // no copy: points into the widget
    EXPECT_FLOAT_EQ(c.fontSize, 80 * 0.5f * 1.5f);
    EXPECT_FLOAT_EQ(c.outlineWidth, 6 * 0.75f);
    // Laid out by the interface: the line sits in the lower right, clear of its outline.
    const Rect box = go.GetComponent<RectTransform>()->pixelRect();
    // The line is moved in by the outline's 4.5 pixels at the right edge, while its bottom sits on
    // the box's own.
    EXPECT_NEAR(c.x1, box.xMax() - c.outlineWidth, 0.01f);
    EXPECT_NEAR(c.y1, box.yMax(), 0.01f);
    EXPECT_NEAR(c.y1 - c.y0, c.fontSize, 0.01f);
    EXPECT_TRUE(c.bold);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(c.color.a, 128);
    EXPECT_EQ(c.outlineColor.a, ToColor32({0, 0, 0, 0.85f * 0.5f}).a);  // fades with the text
}

TEST_F(DrawTest, DrawOrderFollowsCanvasesAndHierarchyAndSkipsWhatIsHidden) {
    GameObject& top = MakeCanvas(5, "Top");
    auto image = [&](Transform& parent, std::string_view name, Color c) -> Image& {
        Image& img = MakeRect(parent, name, {0.5f, 0.5f}, {0, 0}, {100, 100}).AddComponent<Image>();
        img.color = c;
        return img;
    };
    // Added before the other images, yet drawn last, because its canvas has the higher sorting
    // order.
    image(top.transform(), "OnTop", Color::red());
    Image& parent = image(canvas(), "Parent", Color::green());
    image(parent.transform(), "Child", Color::blue());
    image(canvas(), "Sibling", Color::white());
    // Three ways of not being drawn follow: a disabled component, an inactive object and a fully
    // transparent colour.
    Image& off = image(canvas(), "Off", Color::black());
    off.setEnabled(false);
    Image& hidden = image(canvas(), "Hidden", Color::black());
    hidden.gameObject().SetActive(false);
    Image& clear = image(canvas(), "Clear", Color::clear());
    (void)clear;

    auto cmds = Build();
    // Seven images were made and four are drawn. Within a canvas a parent comes before its child,
    // and the child before the parent's next sibling.
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].color, ToColor32(Color::green()));
    EXPECT_EQ(cmds[1].color, ToColor32(Color::blue()));
    EXPECT_EQ(cmds[2].color, ToColor32(Color::white()));
    EXPECT_EQ(cmds[3].color, ToColor32(Color::red()));
    EXPECT_EQ(ui().drawList().screenSize(), (Vector2{540, 960}));
}

TEST_F(DrawTest, ShapesAndTexturesBecomeTheirCommands) {
    auto image = [&](std::string_view name, Vector2 pos) -> Image& {
        // Anchored at the top left, each image is 100 x 50 pixels, and steps of 200 units place
        // them side by side without overlap.
        return MakeRect(canvas(), name, {0, 1}, pos, {200, 100}).AddComponent<Image>();
    };
    image("Circle", {0, 0}).shape = ImageShape::Circle;
    image("Arrow", {200, 0}).shape = ImageShape::ArrowDown;
    Image& framed = image("Frame", {400, 0});
    // With a clear fill and a visible outline the image gives one command, the outline alone.
    framed.color = Color::clear();
    framed.outlineColor = Color::white();
    framed.outlineWidth = 4;
    Image& textured = image("Textured", {600, 0});
    // Not a real texture: the pointer is compared but must not be dereferenced.
    const Texture* fake = reinterpret_cast<const Texture*>(&textured);  // only passed along
    textured.texture = fake;
    textured.uv1 = {4, 2};

    auto cmds = Build();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].type, UiDrawType::Circle);
    EXPECT_FLOAT_EQ(cmds[0].radius, 25);  // the largest circle in 100 x 50 pixels
    EXPECT_EQ(cmds[1].type, UiDrawType::Triangle);
    // The arrow covers x from 100 to 200 and y from 0 to 50, so its tip is at (150, 50).
    EXPECT_EQ(cmds[1].p2, (Vector2{150, 50}));  // the point at the bottom middle
    EXPECT_EQ(cmds[2].type, UiDrawType::RectOutline);
    EXPECT_FLOAT_EQ(cmds[2].thickness, 2);
    EXPECT_EQ(cmds[3].type, UiDrawType::Image);
    EXPECT_EQ(cmds[3].texture, fake);
    EXPECT_EQ(cmds[3].uv1, (Vector2{4, 2}));
}

TEST(DrawList, ClampsRadiiAndDropsUnbalancedClipPops) {
    UiDrawList list;
    list.Clear({100, 100});
    // The radius is limited to half the shorter side: 30 becomes 5 on a height of 10.
    list.AddRoundedRect(0, 0, 40, 10, 30, Color32{});
    // Without a radius this turns into a plain filled rectangle.
    list.AddRoundedRect(0, 0, 40, 10, 0, Color32{});
    // Nothing has been pushed yet, so this pop adds no command; nor does the second of the two
    // pops further down.
    list.PopClipRect();
    list.PushClipRect(0, 0, 10, 10);
    list.PopClipRect();
    list.PopClipRect();
    auto cmds = list.commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_FLOAT_EQ(cmds[0].radius, 5);
    EXPECT_EQ(cmds[1].type, UiDrawType::FilledRect);
    EXPECT_EQ(cmds[2].type, UiDrawType::PushClip);
    EXPECT_EQ(cmds[3].type, UiDrawType::PopClip);
    // An ignored pop must not take the depth below zero, or a later push would be miscounted.
    EXPECT_EQ(list.clipDepth(), 0);
}

}  // namespace
}  // namespace lf::test

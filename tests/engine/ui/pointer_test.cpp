// Pointer routing: which object a press lands on, per-finger capture, the touch stick.

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace lf::test {
namespace {

// Records every pointer event its object gets.
class Probe final : public Component {
  public:
    struct Seen {
        char kind;
        int id;
        Vector2 position;
        Vector2 delta;
    };
    void OnPointerDown(const PointerEventData& e) override { Add('d', e); }
    void OnPointerUp(const PointerEventData& e) override { Add('u', e); }
    void OnPointerClick(const PointerEventData& e) override { Add('c', e); }
    void OnDrag(const PointerEventData& e) override { Add('m', e); }
    std::string kinds() const {
        std::string s;
        for (const Seen& e : seen) s += e.kind;
        return s;
    }
    std::vector<Seen> seen;

  private:
    void Add(char k, const PointerEventData& e) {
        seen.push_back({k, e.pointerId, e.position, e.delta});
    }
};

class PointerTest : public UiTest {
  protected:
    PointerTest() : canvas_(MakeCanvas()) {}
    Transform& canvas() { return canvas_.transform(); }

    Probe& MakeProbe(Transform& parent, std::string_view name, Vector2 pos, Vector2 size) {
        GameObject& go = MakeRect(parent, name, {0.5f, 0.5f}, pos, size);
        go.AddComponent<Image>();
        return go.AddComponent<Probe>();
    }

    // The level's controls: a steering button bottom-left, the aim stick bottom-right.
    TouchStick& MakeStick() {
        GameObject& go = MakeRect(canvas(), "Stick", {1, 0}, {-60, 60}, {360, 360});
        go.AddComponent<Image>().shape = ImageShape::Circle;
        TouchStick& stick = go.AddComponent<TouchStick>();
        stick.movementRange = 150;
        GameObject& knob = MakeRect(go.transform(), "Knob", {0.5f, 0.5f}, {0, 0}, {160, 160});
        knob.AddComponent<Image>().raycastTarget = false;
        stick.handle = knob.GetComponent<RectTransform>();
        return stick;
    }

    GameObject& canvas_;
};

TEST_F(PointerTest, EventsCarryCanvasAndPixelPositions) {
    Probe& p = MakeProbe(canvas(), "Probe", {0, 0}, {400, 400});
    ui().UpdateLayout();
    Down(3, {270, 480});
    Frame();
    Move(3, {280, 470});
    Frame();
    Up(3, {280, 470});
    Frame();
    ASSERT_EQ(p.kinds(), "dmuc");
    EXPECT_EQ(p.seen[0].id, 3);
    // 540 x 960 pixels is half the reference: canvas units are two pixels, y counts upwards.
    EXPECT_EQ(p.seen[0].position, (Vector2{540, 960}));
    EXPECT_EQ(p.seen[1].position, (Vector2{560, 980}));
    EXPECT_EQ(p.seen[1].delta, (Vector2{20, 20}));
}

TEST_F(PointerTest, ThePressGoesToTheTopMostTarget) {
    Probe& back = MakeProbe(canvas(), "Back", {0, 0}, {600, 600});
    Probe& front = MakeProbe(canvas(), "Front", {0, 0}, {200, 200});  // later sibling: on top
    GameObject& overlay = MakeCanvas(10, "Overlay");
    Probe& dialog = MakeProbe(overlay.transform(), "Dialog", {200, 0}, {200, 200});
    GameObject& decoration =
        MakeRect(overlay.transform(), "Glow", {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    decoration.AddComponent<Image>().raycastTarget = false;  // lets presses through
    ui().UpdateLayout();
    Vector2 mid = Centre(front);

    EXPECT_EQ(ui().RaycastTop(mid), &front.gameObject());
    Tap(mid);
    EXPECT_EQ(front.kinds(), "duc");
    EXPECT_EQ(back.kinds(), "");

    front.gameObject().SetActive(false);
    Tap(mid);
    EXPECT_EQ(back.kinds(), "duc");

    // A higher sorting order wins even where a lower canvas is created later.
    Tap(Centre(dialog));
    EXPECT_EQ(dialog.kinds(), "duc");
    EXPECT_EQ(back.kinds(), "duc");
    overlay.GetComponent<Canvas>()->sortingOrder = -1;
    Tap(Centre(dialog));
    EXPECT_EQ(dialog.kinds(), "duc");
    EXPECT_EQ(back.kinds(), "ducduc");

    EXPECT_EQ(ui().RaycastTop({1, 1}), nullptr);
}

// A press counts only on a control that was on screen when the finger came down: what appears,
// is uncovered or moves under a finger within the double-tap time (or was covered a moment in
// it) takes nothing from it, and takes presses once it has been there a moment. Each case lays out
// its change a number of frames (of 1/60 s) before the finger comes down; 0 is the same frame.
TEST_F(PointerTest, APressCountsOnlyOnAControlThatWasThereWhenTheFingerCameDown) {
    ui().SetSettleTime(UiSystem::kSettleSeconds);
    struct Case {
        const char* what;
        int framesBefore;
        bool taken;
    };
    const Case cases[] = {
        {"in the same frame", 0, false},    {"a frame before", 1, false},
        {"100 ms before", 6, false},        {"300 ms before", 18, false},
        {"half a second before", 30, true},
    };
    // CoveredAMoment: a window over it opens and shuts again within the double-tap time;
    // GoneAFrame: it is hidden for one frame only (browsing past a car not owned).
    enum class Change { Appears, Uncovered, MovesUnder, CoveredAMoment, GoneAFrame };
    for (Change change : {Change::Appears, Change::Uncovered, Change::MovesUnder,
                          Change::CoveredAMoment, Change::GoneAFrame}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", change " + std::to_string(int(change)));
            GameObject& root = MakeRect(canvas(), "Screen", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
            Probe& control = MakeProbe(root.transform(), "Control", {0, 0}, {300, 200});
            // A window over the control that only blocks presses, as a window's dimmer does.
            GameObject& cover =
                MakeRect(root.transform(), "Cover", {0.5f, 0.5f}, {0, 0}, {600, 600});
            cover.AddComponent<Image>();
            cover.SetActive(change == Change::Uncovered);
            control.gameObject().SetActive(change != Change::Appears);
            auto* rect = control.GetComponent<RectTransform>();
            if (change == Change::MovesUnder) rect->Pin({0.5f, 0.5f}, {400, 0}, {300, 200});
            Frame(40);  // the screen as it stood for a while
            switch (change) {
                case Change::Appears:
                    control.gameObject().SetActive(true);
                    break;
                case Change::Uncovered:
                    cover.SetActive(false);
                    break;
                case Change::MovesUnder:
                    rect->Pin({0.5f, 0.5f}, {0, 0}, {300, 200});
                    break;
                case Change::CoveredAMoment:
                    cover.SetActive(true);
                    Frame(6);
                    cover.SetActive(false);
                    break;
                case Change::GoneAFrame:
                    control.gameObject().SetActive(false);
                    Frame(1);
                    control.gameObject().SetActive(true);
                    break;
            }
            ui().UpdateLayout();
            const Vector2 at = Centre(control);
            Frame(c.framesBefore);
            EXPECT_EQ(ui().TakesPress(at), c.taken);
            Tap(at);
            EXPECT_EQ(control.kinds(), c.taken ? "duc" : "");
            // What was refused is pressed once it has been there a moment.
            Frame(30);
            Tap(at);
            EXPECT_EQ(control.kinds(), c.taken ? "ducduc" : "duc");
            rt().Destroy(root);
            Frame();
        }
    }
    // Where nothing answers presses nothing is refused either.
    EXPECT_TRUE(ui().TakesPress({5, 5}));
    // A control that is held, not tapped, answers at once: a thumb steers the moment a run
    // starts or resumes.
    TouchStick& stick = MakeStick();
    Frame();
    const Vector2 at = Centre(stick);
    EXPECT_TRUE(ui().TakesPress(at));
    Down(4, at);
    Frame();
    Move(4, at + Vector2{60, 0});
    Frame();
    EXPECT_TRUE(stick.held());
    EXPECT_GT(stick.value(), 0.5f);
    Up(4, at);
    Frame();
}

// One thumb steers on a hold button while the other moves the aim stick: each finger stays
// with the widget it went down on, whatever it crosses.
TEST_F(PointerTest, EachFingerIsCapturedByTheWidgetItWentDownOn) {
    TouchStick& stick = MakeStick();
    HoldButton& left = MakeWidget<HoldButton>(canvas(), "Left", {0, 0}, {60, 60}, {300, 300});
    int presses = 0, releases = 0;
    left.onPress.AddListener([&] { ++presses; });
    left.onRelease.AddListener([&] { ++releases; });
    ui().UpdateLayout();
    Vector2 steer = Centre(left), aim = Centre(stick);

    Down(1, steer);
    Frame();
    Down(2, aim);
    Move(2, aim + Vector2{37.5f, 0});  // 75 canvas units right: half the range
    Frame();
    EXPECT_TRUE(left.held());
    EXPECT_TRUE(stick.held());
    EXPECT_FLOAT_EQ(input().VirtualAxis("Horizontal"), 0.5f);
    EXPECT_EQ(ui().heldPointerCount(), 2);
    EXPECT_EQ(ui().pointerPress(1), &left.gameObject());
    EXPECT_EQ(ui().pointerPress(2), &stick.gameObject());

    // The steering thumb slides over the stick: the stick does not notice, the button stays held.
    Move(1, aim + Vector2{-60, 0});
    Frame();
    EXPECT_TRUE(left.held());
    EXPECT_FLOAT_EQ(input().VirtualAxis("Horizontal"), 0.5f);

    // The aim finger wanders over the steering button: the stick keeps following it.
    Move(2, steer);
    Frame();
    EXPECT_FLOAT_EQ(input().VirtualAxis("Horizontal"), -1.0f);
    EXPECT_EQ(presses, 1);

    Up(1, aim);
    Frame();
    EXPECT_FALSE(left.held());
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(stick.held());
    Up(2, steer);
    Frame();
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(input().VirtualAxis("Horizontal"), 0.0f);
    EXPECT_EQ(ui().heldPointerCount(), 0);
}

TEST_F(PointerTest, TouchStickPublishesTheSidewaysOffsetOverItsRange) {
    TouchStick& stick = MakeStick();
    ui().UpdateLayout();
    Vector2 c = Centre(stick);
    struct Case {
        float dxPixels;  // 1 pixel is 2 canvas units here
        float axis;
    };
    const Case cases[] = {{0, 0}, {37.5f, 0.5f}, {-18.75f, -0.25f}, {75, 1}, {400, 1}, {-400, -1}};
    Down(0, c);
    Frame();
    for (const Case& k : cases) {
        Move(0, c + Vector2{k.dxPixels, 55});  // up and down is ignored
        Frame();
        EXPECT_NEAR(input().VirtualAxis("Horizontal"), k.axis, 1e-5f) << k.dxPixels;
        EXPECT_NEAR(stick.handle->anchoredPosition().x, k.axis * 150, 1e-3f);
        EXPECT_EQ(stick.handle->anchoredPosition().y, 0);
    }
    // A second finger on the stick does not take it over.
    Down(5, c + Vector2{-75, 0});
    Frame();
    EXPECT_NEAR(input().VirtualAxis("Horizontal"), -1, 1e-5f);  // last case of the first finger
    Up(5, c);
    Frame();
    EXPECT_TRUE(stick.held());
    Up(0, c + Vector2{60, 0});
    Frame();
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.value(), 0);
    EXPECT_EQ(input().VirtualAxis("Horizontal"), 0);
    EXPECT_EQ(stick.handle->anchoredPosition(), Vector2{});

    // A stick pulsing at 1.25 scale measures the finger against its drawn range.
    stick.GetComponent<RectTransform>()->setLocalScale({1.25f, 1.25f, 1});
    ui().UpdateLayout();
    Vector2 scaled = Centre(stick);
    Down(0, scaled + Vector2{37.5f * 1.25f, 0});
    Frame();
    EXPECT_NEAR(input().VirtualAxis("Horizontal"), 0.5f, 1e-5f);
}

TEST_F(PointerTest, HidingAHeldWidgetLetsGo) {
    TouchStick& stick = MakeStick();
    HoldButton& right = MakeWidget<HoldButton>(canvas(), "Right", {0, 0}, {60, 60}, {300, 300});
    int releases = 0;
    right.onRelease.AddListener([&] { ++releases; });
    ui().UpdateLayout();
    Down(0, Centre(stick) + Vector2{30, 0});
    Down(1, Centre(right));
    Frame();
    ASSERT_TRUE(stick.held());
    ASSERT_TRUE(right.held());

    // The pause panel hides the controls while both thumbs are down.
    stick.gameObject().SetActive(false);
    right.gameObject().SetActive(false);
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(input().VirtualAxis("Horizontal"), 0);
    EXPECT_FALSE(right.held());
    EXPECT_EQ(releases, 1);

    // The fingers' later moves and releases reach nothing, and nothing is stuck afterwards.
    Move(0, {10, 10});
    Up(0, {10, 10});
    Up(1, {10, 10});
    Frame();
    stick.gameObject().SetActive(true);
    right.gameObject().SetActive(true);
    EXPECT_FALSE(stick.held());
    EXPECT_FALSE(right.held());
    EXPECT_EQ(ui().heldPointerCount(), 0);
}

TEST_F(PointerTest, ALostReleaseEndsThePressWithoutAClick) {
    Probe& p = MakeProbe(canvas(), "Probe", {0, 0}, {400, 400});
    ui().UpdateLayout();
    Down(0, Centre(p));
    Frame();
    Down(0, Centre(p));  // the window lost the mouse-up while unfocused
    Frame();
    Up(0, Centre(p));
    Frame();
    EXPECT_EQ(p.kinds(), "duduc");
}

TEST_F(PointerTest, GameCodeCanTellTouchesOnTheInterfaceFromTouchesOnTheRoad) {
    GameObject& panel = MakeRect(canvas(), "Panel", {0.5f, 1}, {0, 0}, {1080, 300});
    panel.AddComponent<Image>();  // blocks, even without a handler
    ui().UpdateLayout();
    Down(0, {270, 20});
    Down(1, {270, 700});
    Frame();
    EXPECT_TRUE(ui().IsPointerOverUi(0));
    EXPECT_FALSE(ui().IsPointerOverUi(1));
    EXPECT_EQ(ui().pointerPress(0), nullptr);
    Up(0, {270, 20});
    Up(1, {270, 700});
    Frame();
    EXPECT_FALSE(ui().IsPointerOverUi(0));
}

TEST_F(PointerTest, ADestroyedTargetGetsNothingMoreAndSceneChangesReleaseFingers) {
    Probe& p = MakeProbe(canvas(), "Probe", {0, 0}, {400, 400});
    Probe& q = MakeProbe(canvas(), "Other", {0, 400}, {200, 200});
    ui().UpdateLayout();
    Vector2 at = Centre(p);
    Down(0, at);
    Frame();
    rt().DestroyImmediate(p.gameObject());
    Move(0, at + Vector2{5, 5});
    Up(0, at);
    Frame();
    EXPECT_EQ(ui().heldPointerCount(), 0);

    Down(0, Centre(q));
    Frame();
    ui().SceneUnloading();
    EXPECT_EQ(ui().heldPointerCount(), 0);
    Up(0, Centre(q));
    Frame();
    EXPECT_EQ(q.kinds(), "d");
}

}  // namespace
}  // namespace lf::test

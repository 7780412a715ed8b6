// Widget logic: slider range and value, toggle, dropdown, buttons and their looks.

#include <cmath>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace lf::test {
namespace {

class WidgetTest : public UiTest {
  protected:
    WidgetTest() : canvas_(MakeCanvas()) {}
    Transform& canvas() { return canvas_.transform(); }

    // A slider as the game's bars are built: background, a fill area with the fill, a handle
    // area with the handle.
    Slider& MakeSlider(Vector2 pos = {0, 0}) {
        Slider& s = MakeWidget<Slider>(canvas(), "Slider", {0.5f, 0.5f}, pos, {800, 80});
        GameObject& fillArea = runtime_.CreateObject("Fill Area", &s.transform());
        fillArea.AddComponent<RectTransform>().Stretch();
        GameObject& fill = runtime_.CreateObject("Fill", &fillArea.transform());
        s.fillRect = &fill.AddComponent<RectTransform>();
        fill.AddComponent<Image>();
        GameObject& area = runtime_.CreateObject("Handle Area", &s.transform());
        area.AddComponent<RectTransform>().Stretch();
        GameObject& handle = runtime_.CreateObject("Handle", &area.transform());
        s.handleRect = &handle.AddComponent<RectTransform>();
        s.handleRect->sizeDelta = {60, 20};
        handle.AddComponent<Image>();
        return s;
    }

    GameObject& canvas_;
};

struct SliderCase {
    const char* what;
    float min, max;
    bool whole;
    float set;
    float value, normalized;
};

TEST_F(WidgetTest, SliderClampsRoundsAndNormalises) {
    const SliderCase cases[] = {
        {"inside", 0, 10, false, 2.5f, 2.5f, 0.25f},
        {"below", 0, 10, false, -3, 0, 0},
        {"above", 0, 10, false, 12, 10, 1},
        {"whole rounds", 0, 5, true, 2.6f, 3, 0.6f},
        {"whole clamps", 0, 5, true, 7.2f, 5, 1},
        {"offset range", 50, 150, false, 75, 75, 0.25f},
        {"empty range", 3, 3, false, 8, 3, 0},
        {"reversed range", 10, 0, false, 2.5f, 2.5f, 0.75f},
    };
    Slider& s = MakeSlider();
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.what);
        s.setWholeNumbers(false);
        s.setMinValue(-1e9f);
        s.setMaxValue(1e9f);
        s.setMinValue(c.min);
        s.setMaxValue(c.max);
        s.setWholeNumbers(c.whole);
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value);
        EXPECT_NEAR(s.normalizedValue(), c.normalized, 1e-6f);
    }
}

TEST_F(WidgetTest, SliderNotifiesOnlyRealChanges) {
    Slider& s = MakeSlider();
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.setMaxValue(50);  // the health bar: maximum first
    s.setValue(50);
    s.setValue(50);  // no change, no call
    s.SetValueWithoutNotify(20);
    s.setValue(NAN);    // ignored
    s.setMaxValue(10);  // the value no longer fits: clamped, and that is a change
    s.setNormalizedValue(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{50, 10, 5}));
    EXPECT_FLOAT_EQ(s.value(), 5);
}

// The fill spans the value's share; the handle sits on it. Progress bars set the normalised
// value directly, whatever their range.
TEST_F(WidgetTest, SliderMovesFillAndHandleForEveryDirection) {
    Slider& s = MakeSlider();
    s.setMaxValue(4);
    struct Case {
        SliderDirection direction;
        Vector2 fillMin, fillMax, handleAt;
    };
    const Case cases[] = {
        {SliderDirection::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}},
        {SliderDirection::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}},
        {SliderDirection::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}},
        {SliderDirection::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}},
    };
    for (const Case& c : cases) {
        s.direction = c.direction;
        s.setNormalizedValue(0);
        s.setNormalizedValue(0.25f);
        EXPECT_EQ(s.value(), 1);
        EXPECT_EQ(s.fillRect->anchorMin, c.fillMin);
        EXPECT_EQ(s.fillRect->anchorMax, c.fillMax);
        bool vertical = c.direction == SliderDirection::BottomToTop ||
                        c.direction == SliderDirection::TopToBottom;
        float at = vertical ? s.handleRect->anchorMin.y : s.handleRect->anchorMin.x;
        EXPECT_FLOAT_EQ(at, vertical ? c.handleAt.y : c.handleAt.x);
        EXPECT_EQ(s.handleRect->anchorMin, vertical ? Vector2(0, at) : Vector2(at, 0));
    }
    // The handle is an object to show and hide; hiding it leaves the value alone.
    s.handleRect->gameObject().SetActive(false);
    s.setNormalizedValue(1);
    EXPECT_EQ(s.value(), 4);
}

TEST_F(WidgetTest, SliderFollowsTheFingerUnlessItIsAReadout) {
    Slider& s = MakeSlider();
    s.setMaxValue(10);
    s.setWholeNumbers(true);
    ui().UpdateLayout();
    Rect r = s.GetComponent<RectTransform>()->pixelRect();
    float y = r.center().y;
    Down(0, {r.xMin() + r.width * 0.3f, y});
    Frame();
    EXPECT_EQ(s.value(), 3);
    Move(0, {r.xMax() + 200, y});  // past the end: clamped
    Frame();
    EXPECT_EQ(s.value(), 10);
    Up(0, {r.xMax() + 200, y});
    Frame();

    s.setInteractable(false);
    Tap({r.xMin() + 1, y});
    EXPECT_EQ(s.value(), 10);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
    Toggle& t = MakeWidget<Toggle>(canvas(), "Music", {0.5f, 0.5f}, {0, 0}, {200, 100});
    GameObject& check = MakeRect(t.transform(), "Checkmark", {0.5f, 0.5f}, {0, 0}, {80, 80});
    t.graphic = &check.AddComponent<Image>();
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    t.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.activeSelf());

    ui().UpdateLayout();
    Tap(Centre(t));
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(check.activeSelf());
    // The checkmark is drawn on top of the toggle but a press on it still reaches the toggle.
    Tap(Centre(t));
    EXPECT_FALSE(t.isOn());
    t.setIsOn(false);  // unchanged: no call
    t.setIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));

    t.setInteractable(false);
    Tap(Centre(t));
    EXPECT_TRUE(t.isOn());
}

// A double tap on a dropdown opens its list with the first tap; the second, landing on an entry
// that just appeared under the finger, chooses nothing (nor closes the list).
TEST_F(WidgetTest, AListThatJustOpenedTakesNoPressForAMoment) {
    ui().SetSettleTime(UiSystem::kSettleSeconds);
    Dropdown& d = MakeWidget<Dropdown>(canvas(), "Quality", {0.5f, 0.5f}, {0, 200}, {600, 120});
    std::vector<std::string> names{"Low", "Medium", "High"};
    d.AddOptions(names);
    Frame(40);
    Tap(Centre(d));
    ASSERT_TRUE(d.expanded());
    const Vector2 item = ui().popupItemRect(1).center();
    EXPECT_FALSE(ui().TakesPress(item));
    Frame(12);
    Tap(item);
    EXPECT_TRUE(d.expanded());
    EXPECT_EQ(d.value(), 0);
    Frame(20);
    EXPECT_TRUE(ui().TakesPress(item));
    Tap(item);
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.value(), 1);
}

TEST_F(WidgetTest, DropdownClampsAndOpensAListThatChoosesOrCloses) {
    Dropdown& d = MakeWidget<Dropdown>(canvas(), "Quality", {0.5f, 0.5f}, {0, 200}, {600, 120});
    GameObject& label = MakeRect(d.transform(), "Label", {0.5f, 0.5f}, {0, 0}, {500, 100});
    d.captionText = &label.AddComponent<Text>();
    std::vector<std::string> names{"Low", "Medium", "High"};
    d.AddOptions(names);
    std::vector<int> seen;
    d.onValueChanged.AddListener([&](int v) { seen.push_back(v); });

    d.setValue(7);  // a stored quality from a newer build: the highest there is
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(d.captionText->text, "High");
    d.SetValueWithoutNotify(-4);
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(d.captionText->text, "Low");

    // A button under where the list opens must not see the press that picks an entry.
    Button& below = MakeWidget<Button>(canvas(), "Below", {0.5f, 0.5f}, {0, -50}, {600, 300});
    int belowClicks = 0;
    below.onClick.AddListener([&] { ++belowClicks; });

    ui().UpdateLayout();
    Tap(Centre(d));
    ASSERT_TRUE(d.expanded());
    Rect item1 = ui().popupItemRect(1);
    EXPECT_GE(item1.yMin(), d.GetComponent<RectTransform>()->pixelRect().yMax());
    Tap(item1.center());
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.value(), 1);
    EXPECT_EQ(d.captionText->text, "Medium");
    EXPECT_EQ(belowClicks, 0);

    // A press outside the open list closes it and goes nowhere else.
    Tap(Centre(d));
    ASSERT_TRUE(d.expanded());
    Tap({5, 5});
    EXPECT_FALSE(d.expanded());
    Tap(Centre(below));  // and the next press works normally
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));

    // Sliding off an entry before letting go picks nothing.
    Tap(Centre(d));
    Down(0, ui().popupItemRect(2).center());
    Frame();
    Up(0, ui().popupItemRect(0).center());
    Frame();
    EXPECT_EQ(d.value(), 1);
    EXPECT_TRUE(d.expanded());

    // Hiding the dropdown closes its list.
    d.gameObject().SetActive(false);
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(ui().popupRect(), Rect{});
}

TEST_F(WidgetTest, ButtonClicksOnlyWhenReleasedOverItself) {
    Button& b = MakeWidget<Button>(canvas(), "Play", {0.5f, 0.5f}, {0, 0}, {400, 160});
    Button& other = MakeWidget<Button>(canvas(), "Other", {0.5f, 0}, {0, 100}, {400, 160});
    int clicks = 0, otherClicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    b.onClick.AddListener([&] { ++clicks; });  // a list of actions: both run
    other.onClick.AddListener([&] { ++otherClicks; });
    ui().UpdateLayout();

    Tap(Centre(b));
    EXPECT_EQ(clicks, 2);

    Down(0, Centre(b));
    Frame();
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(b.GetComponent<Image>()->selectionState(), SelectionState::Pressed);
    Up(0, Centre(other));  // slid off onto another button: neither clicks
    Frame();
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(otherClicks, 0);

    b.setInteractable(false);
    EXPECT_EQ(b.GetComponent<Image>()->selectionState(), SelectionState::Disabled);
    EXPECT_EQ(b.GetComponent<Image>()->tint(), b.colors.disabledColor);
    Tap(Centre(b));
    EXPECT_EQ(clicks, 2);

    b.setInteractable(true);
    b.setEnabled(false);  // a disabled component gets no events at all
    Tap(Centre(b));
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, PressesBubbleToTheNearestWidgetAbove) {
    Button& outer = MakeWidget<Button>(canvas(), "Outer", {0.5f, 0.5f}, {0, 0}, {800, 800});
    Button& inner =
        MakeWidget<Button>(outer.transform(), "Inner", {0.5f, 0.5f}, {0, 0}, {300, 300});
    GameObject& icon = MakeRect(inner.transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {100, 100});
    icon.AddComponent<Image>();  // a raycast target without a handler of its own
    int outerClicks = 0, innerClicks = 0;
    outer.onClick.AddListener([&] { ++outerClicks; });
    inner.onClick.AddListener([&] { ++innerClicks; });
    ui().UpdateLayout();

    Tap(icon.GetComponent<RectTransform>()->pixelRect().center());
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(outerClicks, 0);
    Tap(outer.GetComponent<RectTransform>()->pixelRect().min() + Vector2{5, 5});
    EXPECT_EQ(outerClicks, 1);
}

TEST_F(WidgetTest, ListenersAddedOrClearedDuringAClickTakeEffectAfterIt) {
    Button& b = MakeWidget<Button>(canvas(), "B", {0.5f, 0.5f}, {0, 0}, {300, 300});
    int runs = 0, late = 0;
    b.onClick.AddListener([&] {
        ++runs;
        b.onClick.RemoveAllListeners();
        b.onClick.AddListener([&] { ++late; });
    });
    ui().UpdateLayout();
    Tap(Centre(b));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(b.onClick.listenerCount(), 1u);
    Tap(Centre(b));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(late, 1);
}

// The splash fades its logo one 8-bit step at a time through color32(): every step must come
// back exactly, or the fade stalls or overshoots.
TEST_F(WidgetTest, EightBitColoursRoundTripThroughAGraphic) {
    Image& logo =
        MakeRect(canvas(), "Logo", {0.5f, 0.5f}, {0, 0}, {400, 400}).AddComponent<Image>();
    for (int v = 0; v < 256; ++v) {
        auto b = static_cast<std::uint8_t>(v);
        Color32 c{255, b, static_cast<std::uint8_t>(255 - v), b};
        logo.setColor32(c);
        ASSERT_EQ(logo.color32(), c) << v;
    }
}

}  // namespace
}  // namespace lf::test

// The widget gallery lays out on phones, tablets and landscape windows with every control on
// screen, clear of the notch, big enough for a thumb and not on top of another control.

#include <string>
#include <vector>

#include "content/gallery_widgets.h"
#include "ui_fixture.h"

namespace lf::test {
namespace {

// One row of the shape test. The size and insets are in pixels, with the top and bottom insets
// first, while minSide is in canvas units so that one limit suits screens of different density.
struct Screen {
    const char* name;
    Vector2 size;
    SafeAreaInsets insets;
    float minSide;  // smallest control side, canvas units
};

// In the last row the notch leaves 838 of 960 pixels, about 87%. A control of 88 units shrunk by
// the same share would be about 77 units, so the limit of 75 leaves a little room.
const Screen kScreens[] = {
    {"headless phone", {540, 960}, {}, 88},
    {"tall phone with a notch", {1080, 2340}, {132, 102, 0, 0}, 88},
    {"4:3 tablet", {1536, 2048}, {40, 40, 0, 0}, 88},
    {"landscape window", {1920, 1080}, {}, 88},
    // A desktop window trying a big notch: the gallery shrinks a little to stay clear.
    {"short window with a notch", {540, 960}, {88, 34, 0, 0}, 75},
};

class GalleryTest : public UiTest {
  protected:
    GalleryTest() {
        // Held as a pointer because BuildInLowerHalf switches it to another canvas; Controls and
        // All search below whichever canvas it names at the time.
        canvas_ = &MakeCanvas();
        gallery_ = &BuildWidgetGallery(runtime_, &canvas_->transform());
    }
    // Builds the gallery into the lower half of a second canvas, as a scene that shows 3D
    // above it does, and hides the full-screen one.
    RectTransform& BuildInLowerHalf() {
        // Must come before canvas_ is reassigned, or the new canvas would be hidden and the old
        // gallery would stay on screen.
        canvas_->SetActive(false);
        canvas_ = &MakeCanvas(0, "Half Canvas");
        GameObject& area = runtime_.CreateObject("WidgetArea", &canvas_->transform());
        auto& rt = area.AddComponent<RectTransform>();
        rt.Stretch();
        // Lowers the top edge of the stretched area to the middle of the canvas. Canvas y runs
        // upwards, so this is the lower half: pixels 480 to 960 on the default screen.
        rt.anchorMax = {1, 0.5f};
        gallery_ = &BuildWidgetGallery(runtime_, &area.transform());
        return rt;
    }

    // The controls a finger can use: interactable widgets and the stick.
    std::vector<RectTransform*> Controls() {
        std::vector<Selectable*> selectables;
        canvas_->GetComponentsInChildren<Selectable>(selectables);
        std::vector<RectTransform*> out;
        // Disabled widgets are left out, so the size and overlap rules do not bind them.
        for (Selectable* s : selectables)
            if (s->interactable()) out.push_back(s->GetComponent<RectTransform>());
        std::vector<TouchStick*> sticks;
        // The stick is gathered by a search of its own. The lists must not share an entry, since a
        // control listed twice would be reported as overlapping itself.
        canvas_->GetComponentsInChildren<TouchStick>(sticks);
        for (TouchStick* s : sticks) out.push_back(s->GetComponent<RectTransform>());
        return out;
    }

    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        canvas_->GetComponentsInChildren<T>(out, true);
        return out;
    }

    GameObject* canvas_ = nullptr;
    GameObject* gallery_ = nullptr;
};

// The comparisons are strict, so controls that merely share an edge do not overlap: for spans
// 0..10 and 10..20 the test 10 < 10 fails.
bool Overlap(Rect a, Rect b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_F(GalleryTest, ShowsEveryWidgetInItsStates) {
    Frame();
    auto buttons = All<Button>();
    int disabled = 0;
    for (Button* b : buttons) disabled += b->interactable() ? 0 : 1;
    EXPECT_GE(buttons.size(), 3u);
    // Exactly one button shows the disabled look; the others may grow in number without breaking
    // this test.
    EXPECT_EQ(disabled, 1);
    EXPECT_TRUE(gallery_->transform().Find("Content/Column/Button Pressed"));

    auto sliders = All<Slider>();
    ASSERT_GE(sliders.size(), 3u);
    // Each flag is gathered over all the sliders, so the test does not depend on their order in
    // the gallery.
    bool redFill = false, readoutWithHandle = false, interactive = false;
    for (Slider* s : sliders) {
        // A slider may have no fill, or a fill without an image; both simply do not count as red.
        if (Image* fill = s->fillRect ? s->fillRect->GetComponent<Image>() : nullptr)
            redFill |= fill->color.r > 0.8f && fill->color.g < 0.3f;
        readoutWithHandle |= !s->interactable() && s->handleRect;
        interactive |= s->interactable();
    }
    EXPECT_TRUE(redFill);
    EXPECT_TRUE(readoutWithHandle);
    EXPECT_TRUE(interactive);

    auto toggles = All<Toggle>();
    ASSERT_EQ(toggles.size(), 2u);
    // With two toggles, differing values mean one is shown on and the other off.
    EXPECT_NE(toggles[0]->isOn(), toggles[1]->isOn());
    ASSERT_EQ(All<Dropdown>().size(), 1u);
    EXPECT_EQ(All<Dropdown>()[0]->captionText->text, "Medium");
    EXPECT_EQ(All<TouchStick>().size(), 1u);
    EXPECT_EQ(All<HoldButton>().size(), 2u);

    bool outlined = false, rounded = false, textured = false;
    // An empty text would draw no outline to look at, so it does not count.
    for (Text* t : All<Text>()) outlined |= t->outlineWidth > 0 && !t->text.empty();
    for (Image* i : All<Image>()) {
        // Textured images are excluded, so a rounded plain colour has to be present in its own
        // right.
        rounded |= i->cornerRadius > 0 && !i->texture;
        textured |= i->texture != nullptr;
    }
    EXPECT_TRUE(outlined && rounded && textured);

    // Looks the panel up before touching its object, so a missing panel fails the ASSERT below
    // instead of crashing.
    GameObject* panel = canvas_->transform().Find("Panel")
                            ? &canvas_->transform().Find("Panel")->gameObject()
                            : nullptr;
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    // Every command lands on the screen.
    ui().BuildDrawList();
    // Guards the loop below, which would pass without checking anything on an empty list.
    EXPECT_GT(ui().drawList().size(), 40u);
    for (const UiDrawCommand& c : ui().drawList().commands()) {
        // Half a pixel of slack allows for rounding at the edges of the default 540 x 960 screen.
        EXPECT_GE(c.x0, -0.5f);
        EXPECT_LE(c.x1, 540.5f);
        EXPECT_GE(c.y0, -0.5f);
        EXPECT_LE(c.y1, 960.5f);
    }
}

TEST_F(GalleryTest, ControlsStayOnScreenClearOfTheNotchAndApartOnEveryShape) {
    // The same gallery is laid out again for each row without being rebuilt, so nothing may depend
    // on the screen it was first built for.
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        // The size goes first because insets are limited by the screen they apply to. Empty insets
        // are set too, to clear those of the row before.
        ui().SetScreenSize(s.size);
        ui().SetSafeArea(s.insets);
        Frame();
        Rect safe = ui().safeRect();
        float k = ui().scaleFactor();
        auto controls = Controls();
        // Guards against a search that finds little and lets the loops below pass too easily.
        ASSERT_GE(controls.size(), 8u);
        for (RectTransform* c : controls) {
            SCOPED_TRACE(c->gameObject().name());
            Rect r = c->pixelRect();
            EXPECT_GE(r.xMin(), safe.xMin() - 0.01f);
            EXPECT_LE(r.xMax(), safe.xMax() + 0.01f);
            EXPECT_GE(r.yMin(), safe.yMin() - 0.01f);
            EXPECT_LE(r.yMax(), safe.yMax() + 0.01f);
            // Dividing by pixels per unit turns the shorter side back into canvas units: 44 pixels
            // at scale 0.5 are the 88 required.
            EXPECT_GE(std::min(r.width, r.height) / k, s.minSide);
        }
        // Starts j after i, so each pair is compared once and no control with itself; eight
        // controls make 28 pairs.
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(controls[i]->pixelRect(), controls[j]->pixelRect()))
                    << controls[i]->gameObject().name() << " / "
                    << controls[j]->gameObject().name();
        // The backdrop still reaches every edge.
        EXPECT_EQ(gallery_->GetComponent<RectTransform>()->pixelRect(),
                  (Rect{0, 0, s.size.x, s.size.y}));
    }
}

TEST_F(GalleryTest, ShrinksToFitAHalfScreenAreaWithoutOverlaps) {
    // No minimum control size is asked for here, as fitting half the height may take more
    // shrinking than the full screens do.
    RectTransform& area = BuildInLowerHalf();
    Frame();
    Rect r = area.pixelRect();
    auto controls = Controls();
    ASSERT_GE(controls.size(), 8u);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Rect c = controls[i]->pixelRect();
        // Both opposite corners inside mean the whole rectangle is inside, since neither is
        // rotated.
        EXPECT_TRUE(r.Contains(c.min()) && r.Contains(c.max())) << controls[i]->gameObject().name();
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(Overlap(c, controls[j]->pixelRect()))
                << controls[i]->gameObject().name() << " / " << controls[j]->gameObject().name();
    }
}

TEST_F(GalleryTest, ThePanelOpensAndClosesAndTheThumbsShowInTheReadout) {
    // Lays the gallery out, so the button has a valid pixel rectangle to tap.
    Frame();
    Transform* show = gallery_->transform().Find("Content/Column/Show Panel");
    ASSERT_NE(show, nullptr);
    Tap(show->gameObject().GetComponent<RectTransform>()->pixelRect().center());
    GameObject& panel = canvas_->transform().Find("Panel")->gameObject();
    ASSERT_TRUE(panel.activeSelf());
    EXPECT_EQ(panel.GetComponent<RectTransform>()->pixelRect(), (Rect{0, 0, 540, 960}));
    // The panel is on top: the stick under it does not take the press.
    TouchStick* stick = All<TouchStick>()[0];
    Tap(Centre(*stick));
    EXPECT_FALSE(stick->held());
    Transform* resume = panel.transform().Find("Card/Resume");
    ASSERT_NE(resume, nullptr);
    Tap(resume->gameObject().GetComponent<RectTransform>()->pixelRect().center());
    EXPECT_FALSE(panel.activeSelf());

    Text* readout =
        gallery_->transform().Find("Content/Readout")->gameObject().GetComponent<Text>();
    Vector2 c = Centre(*stick);
    // Pointer 4 holds the stick while pointer 5 holds a button, so both controls have to work at
    // the same time.
    Down(4, c);
    // At half scale 27.5 pixels are 55 units, and 55 / 110 gives the +0.50 in the readout.
    Move(4, c + Vector2{27.5f, 0});  // 55 of the stick's 110 units
    Down(5, Centre(*All<HoldButton>()[0]));
    Frame(2);
    EXPECT_EQ(readout->text, "STEER LEFT    AIM +0.50");
    Up(4, c);
    // Lifted over the stick, away from the button it pressed: the release must follow the
    // pointer's number, not its position, or the steering would stick.
    Up(5, c);
    Frame(2);
    EXPECT_EQ(readout->text, "STEER -    AIM +0.00");
}

}  // namespace
}  // namespace lf::test

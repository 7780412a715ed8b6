/*
 * Builds a sheet of sample widgets under a given parent, or under a canvas of its own when there
 * is none. BuildWidgetGallery makes the root, then passes one Builder to section functions that
 * place their samples at fixed offsets in a 960-wide column, with the thumb controls pinned to the
 * bottom. Two components go on working each frame: one scales the content down to fit a small
 * area, the other writes the thumb input into a text line. The pause panel is a sibling of the
 * root, built after it and hidden, and button listeners show and hide it.
 */
#include "content/gallery_widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace lf {

namespace {

// The gallery's palette: dark slate backdrop, bright widgets, white bold labels.
constexpr Color kBackdrop{0.082f, 0.098f, 0.141f, 1};
constexpr Color kCard{0.145f, 0.169f, 0.231f, 1};
constexpr Color kHeader{0.58f, 0.65f, 0.78f, 1};
constexpr Color kGreen{0.18f, 0.74f, 0.38f, 1};
constexpr Color kBlue{0.20f, 0.52f, 0.96f, 1};
constexpr Color kRed{0.91f, 0.22f, 0.24f, 1};
constexpr Color kYellow{1.0f, 0.76f, 0.18f, 1};
constexpr Color kTrack{0.27f, 0.30f, 0.38f, 1};
constexpr Color kInk{0.05f, 0.06f, 0.09f, 0.9f};

// Rows are laid out by hand to fill this: three 300-wide buttons with 30-wide gaps take 960, and
// the dropdown starts at 480 and is 480 wide. A new width means new offsets in the Build
// functions.
constexpr float kWidth = 960;  // the content column
constexpr float kCorner = 36;  // rounded corners of buttons and cards
constexpr float kEdge = 14;    // the raised bottom edge of buttons

// Shows what the thumbs are doing: the aim axis and the steering buttons held.
class GalleryReadout final : public Component {
  public:
    // BuildControls fills these in after the component is added, so Update tests each one before
    // using it.
    Ref<Text> text;
    Ref<HoldButton> left, right;

    // As large as the line buffer below, so later assigns reuse the storage and do not allocate.
    void Awake() override { buffer_.reserve(64); }
    void Update() override {
        float aim = engine().input().VirtualAxis("Horizontal");
        // Holding both arrows gives -1 + 1 = 0 and reads as no steering.
        int steer = (left && left->held() ? -1 : 0) + (right && right->held() ? 1 : 0);
        // Skips the text update while nothing changed. The empty check forces the first one: at
        // rest both values equal their initial zeros and the label would stay blank.
        if (aim == shownAim_ && steer == shownSteer_ && !buffer_.empty()) return;
        shownAim_ = aim;
        shownSteer_ = steer;
        char line[64];
        const char* way = steer < 0 ? "LEFT" : steer > 0 ? "RIGHT" : "-";
        std::snprintf(line, sizeof line, "STEER %s    AIM %+.2f", way, static_cast<double>(aim));
        buffer_.assign(line);
        if (Text* t = text.get()) t->setText(buffer_);
    }

  private:
    std::string buffer_;
    float shownAim_ = 0;
    int shownSteer_ = 0;
};

// Shrinks the gallery uniformly when its area is smaller than the phone layout it was made
// for (a half-screen panel, a short window with a big notch), so nothing ever overlaps: the
// content stretches over its parent in a space scaled by k, which keeps k <= 1 on screen.
class FitToDesign final : public Component {
  public:
    // An area at least this large gets no scaling. The column is 1420 high and the controls with
    // the readout reach 380 + 50 = 430 up from the bottom, 1850 in all, so the two do not meet.
    Vector2 design{1080, 1880};

    void LateUpdate() override {
        RectTransform* rt = GetComponent<RectTransform>();
        if (!rt || !rt->laidOut()) return;
        // Stretched, the rectangle is its parent's size plus sizeDelta.
        Vector2 parent = rt->rect().size() - rt->sizeDelta;
        // An empty area would make k zero and 1 / k infinite.
        if (parent.x <= 0 || parent.y <= 0) return;
        // The tighter side decides. For a parent of 1080 by 940, k is 0.5 and sizeDelta becomes
        // (1080, 940), so the content is laid out at 2160 by 1880 and the scale brings it back to
        // 1080 by 940. Taking sizeDelta off the laid-out size gives the same parent again, so the
        // result does not creep.
        float k = std::min({1.0f, parent.x / design.x, parent.y / design.y});
        rt->sizeDelta = parent * (1.0f / k - 1.0f);
        if (rt->localScale().x != k) rt->setLocalScale({k, k, 1});
    }
};

class Builder {
  public:
    Builder(Engine& engine) : engine_(engine) {}

    GameObject& Rect(Transform& parent, std::string_view name, Vector2 anchor, Vector2 pos,
                     Vector2 size) {
        GameObject& go = engine_.CreateObject(name, &parent);
        go.AddComponent<RectTransform>().Pin(anchor, pos, size);
        return go;
    }
    GameObject& Stretched(Transform& parent, std::string_view name, float l = 0, float b = 0,
                          float r = 0, float t = 0) {
        GameObject& go = engine_.CreateObject(name, &parent);
        go.AddComponent<RectTransform>().Stretch(l, b, r, t);
        return go;
    }
    Image& Fill(GameObject& go, Color c, float radius = 0) {
        Image& img = go.AddComponent<Image>();
        img.color = c;
        img.cornerRadius = radius;
        return img;
    }
    Text& Label(GameObject& go, std::string_view s, float size, Color c = Color::white(),
                bool bold = true, float outline = 0) {
        Text& t = go.AddComponent<Text>();
        t.setText(s);
        t.fontSize = size;
        t.color = c;
        t.bold = bold;
        t.outlineWidth = outline;
        t.outlineColor = kInk;
        return t;
    }
    // A small grey heading at the left of the column, y counted down from the top.
    void Header(Transform& column, std::string_view s, float fromTop) {
        GameObject& go = Rect(column, s, {0, 1}, {0, -fromTop}, {kWidth, 40});
        Label(go, s, 34, kHeader).alignment = TextAnchor::MiddleLeft;
    }

    Button& MakeButton(Transform& parent, std::string_view name, std::string_view label, Color c,
                       Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject& go = Rect(parent, name, anchor, pos, size);
        Image& face = Fill(go, c, kCorner);
        face.bottomEdge = kEdge;
        Button& b = go.AddComponent<Button>();
        // The label's box stops above the raised edge, so the text is placed on the visible face,
        // not on the whole button.
        GameObject& text = Stretched(go.transform(), "Text", 8, kEdge, 8, 0);
        Label(text, label, 50, Color::white(), true, 3);
        return b;
    }

    // How a button looks while a finger holds it, frozen for the gallery: the tinted face sunk
    // onto its edge.
    void PressedSample(Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size, Color c) {
        Selectable::ColorBlock tints;
        Color pressed{c.r * tints.pressedColor.r, c.g * tints.pressedColor.g,
                      c.b * tints.pressedColor.b, c.a};
        // Height 150 becomes 136 and the top moves down 14, from -180 to -194, so the bottom stays
        // at -330, level with the buttons beside it.
        GameObject& go = Rect(parent, "Button Pressed", anchor, pos, {size.x, size.y - kEdge});
        go.GetComponent<RectTransform>()->setAnchoredPosition(pos + Vector2{0, -kEdge});
        Fill(go, pressed, kCorner).raycastTarget = false;
        GameObject& text = Stretched(go.transform(), "Text", 8, 0, 8, 0);
        Label(text, "PRESSED", 50, Color::white(), true, 3);
    }

    Slider& MakeSlider(Transform& parent, std::string_view name, Vector2 pos, float height,
                       Color fill, bool handle) {
        GameObject& go = Rect(parent, name, {0, 1}, pos, {kWidth, height});
        go.AddComponent<Graphic>();  // the whole height takes the thumb, not just the track
        Slider& s = go.AddComponent<Slider>();
        // A thick slider keeps a slim track: at height 96 the track is 50 and the rest is only
        // touch area and knob. Half the track as corner radius gives round ends.
        float track = std::min(height, 50.0f);
        GameObject& back = Rect(go.transform(), "Background", {0.5f, 0.5f}, {0, 0}, {0, track});
        // With the anchors spread over the parent's width, the size 0 above means no difference
        // from it, so the track spans the whole slider.
        back.GetComponent<RectTransform>()->anchorMin = {0, 0.5f};
        back.GetComponent<RectTransform>()->anchorMax = {1, 0.5f};
        Fill(back, kTrack, track / 2);
        GameObject& area = Stretched(back.transform(), "Fill Area");
        GameObject& f = Stretched(area.transform(), "Fill");
        Fill(f, fill, track / 2).raycastTarget = false;
        s.fillRect = f.GetComponent<RectTransform>();
        if (handle) {
            // Half a knob is kept free at both ends: at height 96 the knob's centre travels from
            // 48 to 912 and the knob stays within the slider.
            GameObject& slide =
                Stretched(go.transform(), "Handle Slide Area", height / 2, 0, height / 2, 0);
            GameObject& h = Stretched(slide.transform(), "Handle");
            h.GetComponent<RectTransform>()->sizeDelta = {height, 0};
            Image& knob = Fill(h, Color::white());
            knob.shape = ImageShape::Circle;
            knob.bottomEdge = 8;
            knob.edgeDarken = 0.75f;
            s.handleRect = h.GetComponent<RectTransform>();
            s.targetGraphic = &knob;
        }
        return s;
    }

    Toggle& MakeSwitch(Transform& parent, std::string_view name, Vector2 pos, bool on) {
        GameObject& go = Rect(parent, name, {0, 1}, pos, {180, 96});
        Fill(go, kTrack, 48);
        Toggle& t = go.AddComponent<Toggle>();
        // The off knob stays in place all the time. The green cover is created after it and lies
        // on top, so showing that one graphic hides it and brings its own knob at the right. A
        // knob of 76 in a height of 96 leaves a margin of 10.
        GameObject& offKnob = Rect(go.transform(), "Knob", {0, 0.5f}, {10, 0}, {76, 76});
        offKnob.GetComponent<RectTransform>()->pivot = {0, 0.5f};
        Fill(offKnob, {0.85f, 0.87f, 0.9f, 1}).shape = ImageShape::Circle;
        GameObject& check = Stretched(go.transform(), "Checkmark");
        t.graphic = &Fill(check, kGreen, 48);
        GameObject& onKnob = Rect(check.transform(), "Knob", {1, 0.5f}, {-10, 0}, {76, 76});
        Fill(onKnob, Color::white()).shape = ImageShape::Circle;
        // Comes after graphic is set, so the cover is there to take the state, and starts the
        // switch without calling listeners.
        t.SetIsOnWithoutNotify(on);
        return t;
    }

    Engine& engine_;
};

// The texture is made once and found by name on later builds. The returned pointer does not own
// it: the registry has to keep it alive while images use it.
const Texture* CheckerTexture(Engine& engine) {
    Resources& res = engine.resources();
    if (Texture* t = res.Load<Texture>("GalleryChecker")) return t;
    auto tex = Texture::Checker(64, 8, {92, 96, 108, 255}, {70, 74, 84, 255});
    tex->setName("GalleryChecker");
    res.Register<Texture>("GalleryChecker", tex);
    return tex.get();
}

void BuildButtons(Builder& b, Transform& column) {
    b.Header(column, "BUTTONS", 130);
    Vector2 size{300, 150};
    b.MakeButton(column, "Button Normal", "PLAY", kGreen, {0, 1}, {0, -180}, size);
    b.PressedSample(column, {0, 1}, {330, -180}, size, kGreen);
    Button& locked =
        b.MakeButton(column, "Button Disabled", "LOCKED", kGreen, {0, 1}, {660, -180}, size);
    locked.setInteractable(false);
}

void BuildSliders(Builder& b, Transform& column) {
    b.Header(column, "SLIDERS", 350);
    Slider& health = b.MakeSlider(column, "Health Slider", {0, -400}, 56, kRed, false);
    health.setInteractable(false);
    // The maximum goes in before the value, so 35 is measured against 50 and fills 70 percent. The
    // label is fixed text and must be changed along with these numbers.
    health.setMaxValue(50);
    health.setValue(35);
    GameObject& label = b.Stretched(health.transform(), "Value");
    b.Label(label, "HEALTH 35 / 50", 34, Color::white(), true, 3);

    Slider& boss = b.MakeSlider(column, "Progress Slider", {0, -476}, 56, kYellow, true);
    boss.setInteractable(false);
    boss.setNormalizedValue(0.6f);

    // The only slider here that answers to touch; the others are display bars with interaction
    // off. Each row starts 20 below the end of the last, here 476 + 56 + 20 = 552.
    Slider& volume = b.MakeSlider(column, "Volume Slider", {0, -552}, 96, kBlue, true);
    volume.setValue(0.7f);
    Slider& steps = b.MakeSlider(column, "Upgrade Slider", {0, -668}, 72, kGreen, false);
    steps.setInteractable(false);
    steps.setWholeNumbers(true);
    steps.setMaxValue(5);
    steps.setValue(2);
}

void BuildChoices(Builder& b, Transform& column) {
    b.Header(column, "TOGGLES  ·  DROPDOWN", 770);
    b.MakeSwitch(column, "Toggle On", {0, -820}, true);
    GameObject& onLabel = b.Rect(column, "Toggle On Label", {0, 1}, {0, -926}, {180, 40});
    b.Label(onLabel, "MUSIC", 32, kHeader);
    b.MakeSwitch(column, "Toggle Off", {220, -820}, false);
    GameObject& offLabel = b.Rect(column, "Toggle Off Label", {0, 1}, {220, -926}, {180, 40});
    b.Label(offLabel, "EFFECTS", 32, kHeader);

    GameObject& go = b.Rect(column, "Dropdown", {0, 1}, {480, -820}, {480, 120});
    Image& face = b.Fill(go, kCard, kCorner);
    face.outlineColor = kTrack;
    face.outlineWidth = 4;
    Dropdown& d = go.AddComponent<Dropdown>();
    GameObject& caption = b.Stretched(go.transform(), "Label", 36, 0, 100, 0);
    Text& text = b.Label(caption, "", 44);
    text.alignment = TextAnchor::MiddleLeft;
    // Assigned before the options and the value, so the caption, created empty, can take the
    // chosen text; index 1 is "Medium".
    d.captionText = &text;
    GameObject& arrow = b.Rect(go.transform(), "Arrow", {1, 0.5f}, {-36, 0}, {44, 28});
    Image& a = b.Fill(arrow, kHeader);
    a.shape = ImageShape::ArrowDown;
    a.raycastTarget = false;
    std::vector<std::string> levels{"Low", "Medium", "High"};
    d.AddOptions(levels);
    d.SetValueWithoutNotify(1);
}

void BuildImages(Builder& b, Transform& column, const Texture* checker) {
    b.Header(column, "TEXT  ·  IMAGES", 990);
    GameObject& road = b.Rect(column, "Road Image", {0, 1}, {0, -1040}, {kWidth, 180});
    Image& tex = b.Fill(road, Color::white(), kCorner);
    tex.texture = checker;
    // Six repeats across 960 are 160 wide and 1.2 down 180 are 150 high, so the checks stay nearly
    // square.
    tex.uv1 = {6, 1.2f};
    GameObject& hint = b.Stretched(road.transform(), "Outlined Text");
    b.Label(hint, "AVOID BOMB", 96, kYellow, true, 6);

    float top = -1250;
    GameObject& rounded = b.Rect(column, "Image Rounded", {0, 1}, {0, top}, {200, 160});
    b.Fill(rounded, kBlue, 40).bottomEdge = kEdge;
    GameObject& textured = b.Rect(column, "Image Textured", {0, 1}, {230, top}, {200, 160});
    b.Fill(textured, {1, 0.85f, 0.6f, 1}, 40).texture = checker;
    GameObject& circle = b.Rect(column, "Image Circle", {0, 1}, {460, top}, {160, 160});
    b.Fill(circle, kYellow).shape = ImageShape::Circle;
    GameObject& coin = b.Rect(circle.transform(), "Coin Text", {0.5f, 0.5f}, {0, 0}, {160, 160});
    b.Label(coin, "$", 90, {0.55f, 0.36f, 0.02f, 1});
    GameObject& outline = b.Rect(column, "Image Outline", {0, 1}, {650, top}, {310, 160});
    Image& frame = b.Fill(outline, Color::clear(), kCorner);
    frame.outlineColor = kHeader;
    frame.outlineWidth = 5;
    GameObject& note = b.Stretched(outline.transform(), "Text", 16, 0, 16, 0);
    Text& t = b.Label(note, "Plain text wraps inside its box", 34, kHeader, false);
    t.wrap = true;
}

// The level's thumb controls: steering arrows bottom-left, the aim stick bottom-right.
void BuildControls(Builder& b, Transform& root) {
    // Both arrows share this recipe. Anchored bottom left, the first spans x 40 to 260 and the
    // second starts at 280. The icon is raised by half the edge to sit centred on the face.
    auto arrow = [&](std::string_view name, float x, ImageShape shape) -> HoldButton& {
        GameObject& go = b.Rect(root, name, {0, 0}, {x, 40}, {220, 220});
        Image& face = b.Fill(go, kBlue, 48);
        face.bottomEdge = kEdge;
        face.color.a = 0.9f;
        HoldButton& h = go.AddComponent<HoldButton>();
        GameObject& icon = b.Rect(go.transform(), "Arrow", {0.5f, 0.5f}, {0, kEdge / 2}, {80, 100});
        Image& a = b.Fill(icon, Color::white());
        a.shape = shape;
        a.raycastTarget = false;
        return h;
    };
    HoldButton& left = arrow("Steer Left", 40, ImageShape::ArrowLeft);
    HoldButton& right = arrow("Steer Right", 280, ImageShape::ArrowRight);

    GameObject& stick = b.Rect(root, "Touch Stick", {1, 0}, {-40, 40}, {320, 320});
    Image& base = b.Fill(stick, {1, 1, 1, 0.08f});
    base.shape = ImageShape::Circle;
    base.outlineColor = {1, 1, 1, 0.35f};
    base.outlineWidth = 5;
    TouchStick& ts = stick.AddComponent<TouchStick>();
    ts.movementRange = 110;
    GameObject& rail = b.Rect(stick.transform(), "Rail", {0.5f, 0.5f}, {0, 0}, {260, 24});
    b.Fill(rail, {1, 1, 1, 0.18f}, 12).raycastTarget = false;
    GameObject& knob = b.Rect(stick.transform(), "Knob", {0.5f, 0.5f}, {0, 0}, {140, 140});
    Image& k = b.Fill(knob, {0.95f, 0.96f, 1, 1});
    k.shape = ImageShape::Circle;
    k.bottomEdge = 10;
    k.raycastTarget = false;
    ts.handle = knob.GetComponent<RectTransform>();

    // The stick's top is at 40 + 320 = 360, so the line clears it by 20.
    GameObject& readout = b.Rect(root, "Readout", {0.5f, 0}, {0, 380}, {kWidth, 50});
    GalleryReadout& r = readout.AddComponent<GalleryReadout>();
    r.text = &b.Label(readout, "", 36, kHeader);
    r.left = &left;
    r.right = &right;
}

// A pause-style panel over everything: a dimmer reaching under the notch and a card with a
// button that hides it again.
GameObject& BuildPanel(Builder& b, Transform& host, bool hostIsCanvas) {
    GameObject& panel = b.Stretched(host, "Panel");
    panel.GetComponent<RectTransform>()->ignoreSafeArea = hostIsCanvas;
    // Left as a raycast target, unlike the backdrop, so that touches stop at the dimmer and do not
    // reach the widgets below.
    b.Fill(panel, {0, 0, 0, 0.6f});
    GameObject& card = b.Rect(panel.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {820, 640});
    b.Fill(card, kCard, 48).bottomEdge = kEdge;
    GameObject& title = b.Rect(card.transform(), "Title", {0.5f, 1}, {0, -60}, {700, 110});
    b.Label(title, "PAUSED", 92, Color::white(), true, 5);
    GameObject& body = b.Rect(card.transform(), "Body", {0.5f, 1}, {0, -190}, {700, 120});
    Text& t = b.Label(body, "A panel is an object, shown and hidden whole.", 38, kHeader, false);
    t.wrap = true;
    Button& resume =
        b.MakeButton(card.transform(), "Resume", "RESUME", kGreen, {0.5f, 0}, {0, 70}, {440, 150});
    // The listener keeps a Ref, not the reference itself, and tests it when clicked, so a panel
    // that is gone is skipped.
    Ref<GameObject> self(panel);
    resume.onClick.AddListener([self] {
        if (GameObject* p = self.get()) p->SetActive(false);
    });
    panel.SetActive(false);
    return panel;
}

}  // namespace

GameObject& BuildWidgetGallery(Engine& engine, Transform* parent) {
    Builder b(engine);
    if (!parent) {
        GameObject& canvas = engine.CreateObject("Gallery Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        parent = &canvas.transform();
    }
    // Tests the parent itself, not its ancestors: in the gallery scene the parent is WidgetArea,
    // which has no Canvas, so this is false and neither root nor panel ignores the safe area.
    bool onCanvas = parent->gameObject().GetComponent<Canvas>() != nullptr;

    GameObject& root = b.Stretched(*parent, "Widget Gallery");
    root.GetComponent<RectTransform>()->ignoreSafeArea = onCanvas;
    b.Fill(root, kBackdrop).raycastTarget = false;

    // Everything but the thumb controls hangs from the top in a centred column, so extra
    // height (tall phones) opens up between the samples and the controls, and extra width
    // (tablets, landscape) goes to the sides.
    GameObject& content = b.Stretched(root.transform(), "Content");
    // The fit goes on the content, not the root, so the backdrop still covers the whole area when
    // the widgets shrink.
    content.AddComponent<FitToDesign>();
    GameObject& column = b.Rect(content.transform(), "Column", {0.5f, 1}, {0, 0}, {kWidth, 1420});
    GameObject& title = b.Rect(column.transform(), "Title", {0, 1}, {0, -20}, {620, 100});
    Text& t = b.Label(title, "WIDGETS", 80, Color::white(), true, 5);
    t.alignment = TextAnchor::MiddleLeft;

    BuildButtons(b, column.transform());
    BuildSliders(b, column.transform());
    BuildChoices(b, column.transform());
    BuildImages(b, column.transform(), CheckerTexture(engine));
    BuildControls(b, content.transform());

    // The panel hangs from the parent, outside the scaled content, and is created after the root
    // so it lies over it. The PANEL button comes later because its listener needs the panel.
    GameObject& panel = BuildPanel(b, *parent, onCanvas);
    Button& show = b.MakeButton(column.transform(), "Show Panel", "PANEL", kBlue, {1, 1}, {0, -20},
                                {300, 120});
    Ref<GameObject> target(panel);
    show.onClick.AddListener([target] {
        if (GameObject* p = target.get()) p->SetActive(true);
    });
    return root;
}

}  // namespace lf

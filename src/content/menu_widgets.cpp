/*
 * Builds the menus' shared widgets from plain objects: buttons, pop-up windows with a card,
 * switches, sliders and coin badges. Each builder pins a rectangle to its parent, fills it with an
 * image, adds the interactive component if there is one and returns a reference for the caller to
 * wire up. Nothing is kept between calls, but ButtonLabel relies on the child name that MenuButton
 * gives its label.
 */
#include "content/menu_widgets.h"

#include "content/interface_parts.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lf::content {

using namespace menu;

Button& MenuButton(Engine& e, Transform& parent, std::string_view name, std::string_view label,
                   Color color, Vector2 anchor, Vector2 pos, Vector2 size, float fontSize) {
    GameObject& go = Pinned(e, parent, name, anchor, pos, size);
    Image& face = Fill(go, color, kCorner);
    face.bottomEdge = kEdge;
    Button& button = go.AddComponent<Button>();
    GameObject& text = e.CreateObject("Text", &go.transform());
    // The label is inset by the same kEdge as the face's darker bottom edge, so it sits centred on
    // the raised part of the button rather than on its whole height.
    text.AddComponent<RectTransform>().Stretch(12, kEdge, 12, 0);
    Label(text, label, fontSize);
    return button;
}

// Finds the label by its child name "Text" and dereferences the result unchecked, so pass only
// buttons made by MenuButton whose label is still in place.
Text& ButtonLabel(Button& button) {
    return *button.transform().Find("Text")->gameObject().GetComponent<Text>();
}

// Makes a dimmed full-screen layer with a card in its middle. The window comes back hidden, so the
// caller fills the card and activates the window to show it. Pass null for `card` if the card's
// transform is not needed.
GameObject& MenuWindow(Engine& e, Transform& canvas, std::string_view name, Vector2 cardSize,
                       Transform** card) {
    GameObject& window = e.CreateObject(name, &canvas);
    auto& rect = window.AddComponent<RectTransform>();
    rect.Stretch();
    // The dimming has to reach the screen's real edges, past the notch and rounded corners.
    rect.ignoreSafeArea = true;
    Fill(window, {0.02f, 0.03f, 0.06f, 0.72f});
    GameObject& c = Pinned(e, window.transform(), "Card", {0.5f, 0.5f}, {0, 0}, cardSize);
    Image& face = Fill(c, kCard, 48);
    face.outlineColor = {1, 1, 1, 0.08f};
    face.outlineWidth = 4;
    if (card) *card = &c.transform();
    window.SetActive(false);
    return window;
}

// `fromTop` is a positive distance down from the card's top edge; it is negated because y grows
// upwards.
Text& CardTitle(Engine& e, Transform& card, std::string_view text, float fromTop) {
    GameObject& title = Pinned(e, card, "Title", {0.5f, 1}, {0, -fromTop}, {900, 110});
    return Label(title, text, 80, Color::white());
}

// The off state is a grey knob at the left of the track. The on state is a green cover over all of
// it with its own knob at the right, and that cover is the graphic handed to the Toggle.
Toggle& MenuSwitch(Engine& e, Transform& parent, std::string_view name, Vector2 anchor,
                   Vector2 pos) {
    GameObject& go = Pinned(e, parent, name, anchor, pos, {180, 96});
    Fill(go, kTrack, 48);
    Toggle& t = go.AddComponent<Toggle>();
    GameObject& offKnob = Pinned(e, go.transform(), "Knob", {0, 0.5f}, {10, 0}, {76, 76});
    // With the pivot on the knob's left edge, the offset of 10 is the gap to the track's end. It
    // equals the gap above and below, (96 - 76) / 2.
    offKnob.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    Image& off = Fill(offKnob, {0.82f, 0.85f, 0.9f, 1});
    off.shape = ImageShape::Circle;
    off.raycastTarget = false;
    GameObject& check = Stretched(e, go.transform(), "Checkmark");
    Image& on = Fill(check, kGreen, 48);
    on.raycastTarget = false;
    t.graphic = &on;
    GameObject& onKnob = Pinned(e, check.transform(), "Knob", {1, 0.5f}, {-10, 0}, {76, 76});
    onKnob.GetComponent<RectTransform>()->pivot = {1, 0.5f};
    Image& knob = Fill(onKnob, Color::white());
    knob.shape = ImageShape::Circle;
    knob.raycastTarget = false;
    return t;
}

// With a knob this is a control to drag; without one it is a bar that only displays a value, and
// its track takes the full height.
Slider& MenuSlider(Engine& e, Transform& parent, std::string_view name, Vector2 anchor, Vector2 pos,
                   Vector2 size, Color fill, bool knob) {
    GameObject& go = Pinned(e, parent, name, anchor, pos, size);
    Slider& s = go.AddComponent<Slider>();
    if (knob) go.AddComponent<Graphic>();  // the whole height takes the thumb, not the track only
    // At a height of 80, a slider with a knob gets a track 32 high with corners of 16; a bar
    // without one gets 80 and 40.
    const float track = knob ? size.y * 0.4f : size.y;
    GameObject& back = Pinned(e, go.transform(), "Background", {0.5f, 0.5f}, {0, 0}, {0, track});
    auto* backRect = back.GetComponent<RectTransform>();
    // Pinned anchors the track to one point. Spreading the anchors from side to side makes its
    // width of 0 mean "as wide as the slider".
    backRect->anchorMin = {0, 0.5f};
    backRect->anchorMax = {1, 0.5f};
    Fill(back, kTrack, track / 2).raycastTarget = false;
    GameObject& area = Stretched(e, back.transform(), "Fill Area");
    GameObject& f = Stretched(e, area.transform(), "Fill");
    Fill(f, fill, track / 2).raycastTarget = false;
    s.fillRect = f.GetComponent<RectTransform>();
    if (knob) {
        GameObject& slide = Stretched(e, go.transform(), "Handle Slide Area");
        // Inset by half the knob's width at both ends, so the knob stays inside the slider at its
        // lowest and highest values. On a 400 by 80 slider its centre runs from 40 to 360.
        slide.GetComponent<RectTransform>()->Stretch(size.y / 2, 0, size.y / 2, 0);
        GameObject& h = Stretched(e, slide.transform(), "Handle");
        // As wide as the slider is high, which keeps the knob round.
        h.GetComponent<RectTransform>()->sizeDelta = {size.y, 0};
        Image& k = Fill(h, Color::white());
        k.shape = ImageShape::Circle;
        k.bottomEdge = 8;
        k.edgeDarken = 0.75f;
        s.handleRect = h.GetComponent<RectTransform>();
        s.targetGraphic = &k;
    } else {
        s.setInteractable(false);
    }
    return s;
}

// The outline and the mark scale with `size`: a badge of 100 has an outline of 8 and a mark of 62.
GameObject& CoinBadge(Engine& e, Transform& parent, Vector2 anchor, Vector2 pos, float size) {
    GameObject& coin = Pinned(e, parent, "Coin", anchor, pos, {size, size});
    Image& disc = Fill(coin, kYellow);
    disc.shape = ImageShape::Circle;
    disc.outlineColor = {0.75f, 0.5f, 0.05f, 1};
    disc.outlineWidth = size * 0.08f;
    // Lets a press on the disc reach the button beneath when the badge sits on one.
    disc.raycastTarget = false;
    GameObject& mark = Stretched(e, coin.transform(), "Mark");
    Text& t = Label(mark, "$", size * 0.62f, {0.55f, 0.36f, 0.02f, 1});
    t.outlineWidth = 0;
    return coin;
}

}  // namespace lf::content

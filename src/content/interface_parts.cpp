/*
 * Builds the basic pieces of a screen by creating objects under a parent and attaching the
 * interface components to them. Pinned and Stretched create the rectangle, and Label and Fill then
 * put text or an image on the object they are given. VideoMark combines these and also moves the
 * button's existing label, so the label has to be there first.
 */
#include "content/interface_parts.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace lf::content {

GameObject& Pinned(Engine& e, Transform& parent, std::string_view name, Vector2 anchor, Vector2 pos,
                   Vector2 size) {
    GameObject& go = e.CreateObject(name, &parent);
    go.AddComponent<RectTransform>().Pin(anchor, pos, size);
    return go;
}

GameObject& Stretched(Engine& e, Transform& parent, std::string_view name) {
    GameObject& go = e.CreateObject(name, &parent);
    go.AddComponent<RectTransform>().Stretch();
    return go;
}

Text& Label(GameObject& go, std::string_view text, float size, Color color) {
    Text& t = go.AddComponent<Text>();
    // Room for what its game code may show in any language, made with the screen.
    t.Reserve(kLabelRoom);
    t.SetPhrase(text);
    t.fontSize = size;
    t.color = color;
    t.bold = true;
    t.outlineWidth = 4;
    t.outlineColor = kInk;
    return t;
}

Image& Fill(GameObject& go, Color color, float radius) {
    Image& img = go.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    return img;
}

Transform& NewCanvas(Engine& e, std::string_view name) {
    GameObject& go = e.CreateObject(name);
    go.AddComponent<Canvas>();
    return go.transform();
}

GameObject& VideoMark(Engine& e, Transform& button, float left, Vector2 size, float bottomEdge) {
    constexpr float kGap = 14;    // between the mark and the words
    constexpr float kRight = 24;  // the words' margin on the right
    GameObject& mark = Pinned(e, button, "Video Mark", {0, 0.5f}, {left, bottomEdge / 2}, size);
    Image& play = Fill(mark, Color::white());
    play.shape = ImageShape::ArrowRight;
    play.raycastTarget = false;
    // A button without a "Text" child still gets its mark. With left 20 and a mark 40 wide, the
    // words start at 20 + 40 + 14 = 74.
    if (Transform* label = button.Find("Text"))
        if (auto* r = label->gameObject().GetComponent<RectTransform>())
            r->Stretch(left + size.x + kGap, bottomEdge, kRight, 0);
    return mark;
}

}  // namespace lf::content

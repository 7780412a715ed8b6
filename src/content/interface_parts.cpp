#include "content/interface_parts.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace lf::content {

GameObject& Pinned(Engine& e, Transform& parent, std::string_view name, Vector2 anchor,
                   Vector2 pos, Vector2 size) {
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

}  // namespace lf::content

#include "content/gallery_widgets.h"

#include "platform/ui.h"

namespace lf {

GameObject& BuildWidgetGallery(Engine& engine, Transform* parent) {
    if (!parent) {
        GameObject& canvas = engine.CreateObject("Gallery Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        parent = &canvas.transform();
    }
    GameObject& root = engine.CreateObject("Widget Gallery", parent);
    root.AddComponent<RectTransform>().Stretch();
    return root;
}

}  // namespace lf

/*
 * Update looks for the Escape press each frame and walks the windows from the last added to the
 * first, so the order of the Add calls decides which one closes.
 */
#include "game/menus/back_key.h"

#include "platform/engine.h"
#include "platform/input.h"

namespace lf {

void BackKey::Add(GameObject& window, std::string_view closePath) {
    Transform* close = window.transform().Find(closePath);
    Button* button = close ? close->gameObject().GetComponent<Button>() : nullptr;
    windows.push_back({window, button});
}

void BackKey::Update() {
    if (!engine().input().GetKeyDown(Key::Escape)) return;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        GameObject* window = it->window.get();
        if (!window || !window->activeInHierarchy()) continue;
        if (Button* close = it->close.get()) close->onClick.Invoke();
        // An open window uses up the key even when it has no close button, so whenClear does not
        // run behind it.
        return;
    }
    if (whenClear) whenClear();
}

}  // namespace lf

#pragma once
// A finger on the game's screens, for tests that press through them as a player would: controls
// found by name or by a path below a named object, tapped at the centre of their rectangle.

#include <string_view>

#include "engine/core/runtime.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lf::test {

// An active object by name, or an object by a path below one ("Win Panel/Card/Exit", whose end
// may be hidden); null when there is none.
inline GameObject* FindPath(Runtime& rt, std::string_view path) {
    const auto slash = path.find('/');
    GameObject* root = rt.Find(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

// The same, only when it is shown.
inline GameObject* FindShown(Runtime& rt, std::string_view path) {
    GameObject* go = FindPath(rt, path);
    return go && go->activeInHierarchy() ? go : nullptr;
}

// Finger `finger` down and up at the centre of the control as laid out now; `frame()` runs the
// frame after each.
template <class Frame>
void TapCentre(Runtime& rt, GameObject& control, int finger, Frame frame) {
    rt.ui().UpdateLayout();
    const Vector2 at = control.GetComponent<RectTransform>()->pixelRect().center();
    for (auto phase : {PointerInput::Phase::Down, PointerInput::Phase::Up}) {
        rt.input().PushPointer({finger, phase, at});
        frame();
    }
}

}  // namespace lf::test

#pragma once
// A finger on the game's screens, for tests that press through them as a player would: controls
// found by name or by a path below a named object, tapped at the centre of their rectangle.

#include <string_view>

#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"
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

// The centre of a control as laid out now.
inline Vector2 CentreOf(Runtime& rt, GameObject& control) {
    rt.ui().UpdateLayout();
    return control.GetComponent<RectTransform>()->pixelRect().center();
}

// Runs `frame()` until a press at the control's centre would reach it (a control takes a press
// only once it has been on screen a moment, as a player needs to see it), a second at most.
template <class Frame>
void WaitUntilPressable(Runtime& rt, GameObject& control, Frame frame) {
    UiSystem* ui = rt.GetSubsystem<UiSystem>();
    Ref<GameObject> alive(control);
    for (int i = 0; i < 60 && ui && alive && !ui->TakesPress(CentreOf(rt, control)); ++i) frame();
}

// Finger `finger` down and up at the centre of the control, once it takes presses; `frame()`
// runs the frame after each.
template <class Frame>
void TapCentre(Runtime& rt, GameObject& control, int finger, Frame frame) {
    WaitUntilPressable(rt, control, frame);
    const Vector2 at = CentreOf(rt, control);
    for (auto phase : {PointerInput::Phase::Down, PointerInput::Phase::Up}) {
        rt.input().PushPointer({finger, phase, at});
        frame();
    }
}

}  // namespace lf::test

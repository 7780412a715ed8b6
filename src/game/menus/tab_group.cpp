/*
 * Awake binds each button to its own index, and Show walks the whole list so the page left behind
 * is switched off in the same pass.
 */
#include "game/menus/tab_group.h"

#include <algorithm>

#include "platform/ui.h"

namespace lf {

void TabGroup::Awake() {
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        if (Button* b = tabs[i].button.get()) b->onClick.AddListener([this, i] { Show(i); });
    }
}

void TabGroup::OnEnable() {
    Show(0);
}

void TabGroup::Show(int index) {
    if (tabs.empty()) return;
    // With three tabs, 7 becomes 2 and -1 becomes 0.
    shown_ = std::clamp(index, 0, static_cast<int>(tabs.size()) - 1);
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const bool on = i == shown_;
        if (GameObject* page = tabs[i].page.get()) page->SetActive(on);
        if (Image* face = tabs[i].face.get()) face->color = on ? chosenColor : idleColor;
    }
}

}  // namespace lf

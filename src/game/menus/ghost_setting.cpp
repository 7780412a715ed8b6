/*
 * Shows the stored ghost choice on a toggle, then stores each change and refreshes a ghost in the
 * scene.
 */
#include "game/menus/ghost_setting.h"

#include "game/core/saved_keys.h"
#include "game/run/ghost.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace lf {

void GhostSetting::Start() {
    Toggle* t = show.get();
    if (!t) return;
    // The stored value means hidden, so the toggle shows its opposite.
    t->SetIsOnWithoutNotify(engine().prefs().GetInt(SavedKeys::HideGhost, 0) != 1);
    t->onValueChanged.AddListener([this](bool on) {
        engine().prefs().SetInt(SavedKeys::HideGhost, on ? 0 : 1);
        if (GhostCar* ghost = engine().FindObjectOfType<GhostCar>()) ghost->Refresh();
    });
}

}  // namespace lf

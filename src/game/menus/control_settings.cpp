/*
 * Connects the scheme dropdown and the vibration toggle to the prefs and to what acts on them.
 * Start shows the stored values and then listens; a change makes SetScheme or SetVibration read
 * the widget, store its value and apply it. The stored vibration can also be applied without any
 * widget, through ApplyStoredControls.
 */
#include "game/menus/control_settings.h"

#include "game/core/saved_keys.h"
#include "game/vehicle/controls_layout.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace lf {

bool StoredVibration(Prefs& prefs) {
    return prefs.GetInt(SavedKeys::Vibration, 1) != 0;
}

void ApplyStoredControls(Engine& engine) {
    engine.haptics().setEnabled(StoredVibration(engine.prefs()));
}

void ControlSettings::Start() {
    Prefs& prefs = engine().prefs();
    if (Dropdown* d = scheme.get()) {
        d->SetValueWithoutNotify(static_cast<int>(StoredControlScheme(prefs)));
        d->onValueChanged.AddListener([this](int) { SetScheme(); });
    }
    if (Toggle* t = vibration.get()) {
        t->SetIsOnWithoutNotify(StoredVibration(prefs));
        t->onValueChanged.AddListener([this](bool) { SetVibration(); });
    }
}

void ControlSettings::SetScheme() {
    if (!scheme) return;
    const int value = scheme->value();
    engine().prefs().SetInt(SavedKeys::ControlScheme, value);
    // Without a ControlsLayout in the scene there is nothing to switch, and the change is only
    // stored.
    if (auto* layout = engine().FindObjectOfType<ControlsLayout>())
        layout->Apply(StoredControlScheme(engine().prefs()));
}

// The toggle holds its new state when it calls: stored and applied at once.
void ControlSettings::SetVibration() {
    if (!vibration) return;
    const bool on = vibration->isOn();
    engine().prefs().SetInt(SavedKeys::Vibration, on ? 1 : 0);
    engine().haptics().setEnabled(on);
}

}  // namespace lf

/*
 * Keeps the window, the stored choice and the settings switch in agreement, with the window
 * leading. The switch only asks the screen to change; the screen's callback stores the result, and
 * Update copies the window's state back to the switch.
 */
#include "game/menus/full_screen_setting.h"

#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui.h"

namespace lf {

namespace {
constexpr int kFullScreenYes = 1;
}

bool StoredFullScreen(Prefs& prefs) {
    return prefs.GetInt(SavedKeys::FullScreen, 0) == kFullScreenYes;
}

void StoreFullScreen(Prefs& prefs, bool on) {
    prefs.SetInt(SavedKeys::FullScreen, on ? kFullScreenYes : 0);
}

void ApplyStoredFullScreen(Engine& engine) {
    Screen& screen = engine.screen();
    if (!screen.canFullScreen()) return;
    Engine* e = &engine;
    // The callback keeps a plain pointer, so the engine must outlive the screen's use of it.
    screen.fullScreenChanged = [e](bool on) { StoreFullScreen(e->prefs(), on); };
    screen.SetFullScreen(StoredFullScreen(engine.prefs()));
}

void FullScreenSetting::Start() {
    Toggle* t = fullScreenToggle.get();
    if (!t) return;
    t->SetIsOnWithoutNotify(engine().screen().fullScreen());
    t->onValueChanged.AddListener([this](bool) { Set_FullScreen(); });
}

void FullScreenSetting::Update() {
    Toggle* t = fullScreenToggle.get();
    const bool on = engine().screen().fullScreen();
    // Set without notifying, or a change made by key would come back through Set_FullScreen as a
    // new request.
    if (t && t->isOn() != on) t->SetIsOnWithoutNotify(on);
}

// The window stores the new state through the listener ApplyStoredFullScreen gave it.
void FullScreenSetting::Set_FullScreen() {
    if (Toggle* t = fullScreenToggle.get()) engine().screen().SetFullScreen(t->isOn());
}

}  // namespace lf

/*
 * Carries the player's choices between the preference store, the running services and the panel's
 * controls. ApplyStoredSettings pushes the stored values into the services and needs no panel for
 * it. Start shows stored values on the controls and then listens; a later change is written to the
 * store and applied to the services, for the toggles through a routine at the frame's end.
 */
#include "game/menus/settings.h"

#include "game/core/saved_keys.h"
#include "game/menus/control_settings.h"
#include "game/menus/full_screen_setting.h"
#include "game/menus/key_bindings.h"
#include "game/menus/view_settings.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace lf {

namespace {

// Only kYes3 counts as on; a missing key or any other number reads as off.
bool StoredYes(Prefs& prefs, std::string_view key) {
    return prefs.GetInt(key, 0) == SavedKeys::kYes3;
}

// One switch governs both sound effects and particles; the stored setting and the toggle both come
// through here, so the two can't drift apart.
void ApplyEffects(Engine& engine, bool on) {
    engine.audio().setEffectsOn(on);
    engine.graphics().setParticleEffectsOn(on);
}

}  // namespace

void ApplyStoredSettings(Engine& engine) {
    Prefs& prefs = engine.prefs();
    engine.audio().setMusicOn(StoredYes(prefs, SavedKeys::Music));
    engine.audio().setMusicVolume(prefs.GetFloat(SavedKeys::MusicVolume, 0.0f));
    ApplyEffects(engine, StoredYes(prefs, SavedKeys::Effect));
    engine.app().SetQualityLevel(prefs.GetInt(SavedKeys::Quality, 0), false);
    ApplyStoredFullScreen(engine);
    ApplyStoredBindings(engine);
    ApplyStoredControls(engine);
    ApplyViewSettings(engine);
}

void Settings::Start() {
    Prefs& prefs = engine().prefs();
    if (Toggle* t = Music.get()) {
        // Set silently and before the listener is added, so showing the stored state doesn't store
        // it again. The same order holds for the controls below.
        t->SetIsOnWithoutNotify(StoredYes(prefs, SavedKeys::Music));
        t->onValueChanged.AddListener([this](bool) { Set_Music(); });
    }
    if (Toggle* t = Effect.get()) {
        t->SetIsOnWithoutNotify(StoredYes(prefs, SavedKeys::Effect));
        t->onValueChanged.AddListener([this](bool) { Set_Effect(); });
    }
    if (Dropdown* d = qualityDrop.get()) {
        d->SetValueWithoutNotify(prefs.GetInt(SavedKeys::Quality, 0));
        d->onValueChanged.AddListener([this](int) { SetQualityLevel(); });
    }
    if (Slider* s = musicVolume.get()) {
        s->SetValueWithoutNotify(prefs.GetFloat(SavedKeys::MusicVolume, 0.0f));
        s->onValueChanged.AddListener([this](float) { Set_MusicVolume(); });
    }
}

void Settings::Set_Music() {
    StartRoutine(Music_Save());
}
void Settings::Set_Effect() {
    StartRoutine(Effect_Save());
}

// The toggle's new state is read at the end of the frame in which it was pressed.
Routine Settings::Music_Save() {
    // Two presses in one frame start two routines, but both read the final state after this wait,
    // so they store the same value.
    co_await EndOfFrame{};
    const bool on = Music && Music->isOn();
    engine().prefs().SetInt(SavedKeys::Music, on ? SavedKeys::kYes3 : 0);
    engine().audio().setMusicOn(on);
}

Routine Settings::Effect_Save() {
    co_await EndOfFrame{};
    const bool on = Effect && Effect->isOn();
    engine().prefs().SetInt(SavedKeys::Effect, on ? SavedKeys::kYes3 : 0);
    ApplyEffects(engine(), on);
}

void Settings::SetQualityLevel() {
    if (!qualityDrop) return;
    const int level = qualityDrop->value();
    engine().prefs().SetInt(SavedKeys::Quality, level);
    engine().app().SetQualityLevel(level, false);
}

void Settings::Set_MusicVolume() {
    if (!musicVolume) return;
    // Read from the slider itself, as the listener drops the value it is handed.
    const float volume = musicVolume->value();
    engine().prefs().SetFloat(SavedKeys::MusicVolume, volume);
    engine().audio().setMusicVolume(volume);
}

}  // namespace lf

/*
 * Moves three view choices between the store, their widgets and the engine. Start fills the
 * widgets from the store and then listens; a change writes its own key and calls
 * ApplyViewSettings, which rereads all three keys. The store is thus the single source, and a
 * setter must write before it applies.
 */
#include "game/menus/view_settings.h"

#include <string>
#include <vector>

#include "game/core/palettes.h"
#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace lf {

namespace {

// A missing key reads as 0 and a stale number is pulled into range: with a count of 3, 7 gives 2
// and -1 gives 0. The result is used as an array index, so count must be at least 1.
int Stored(Prefs& prefs, std::string_view key, int count) {
    return Mathf::Clamp(prefs.GetInt(key, 0), 0, count - 1);
}

int TextSizeOf(Prefs& prefs) {
    return Stored(prefs, SavedKeys::TextSize, static_cast<int>(ViewSettings::kTextScales.size()));
}

// A dropdown of phrases, the stored choice shown.
template <std::size_t N>
void Fill(Dropdown& d, const std::array<std::string_view, N>& phrases, int value) {
    std::vector<std::string> options(phrases.begin(), phrases.end());
    d.optionsArePhrases = true;
    d.ClearOptions();
    d.AddOptions(options);
    // Set silently, so that filling the list does not count as the player's choice and write to
    // the store.
    d.SetValueWithoutNotify(value);
}

}  // namespace

void ApplyViewSettings(Engine& engine) {
    Prefs& prefs = engine.prefs();
    engine.ui().SetTextScale(
        ViewSettings::kTextScales[static_cast<std::size_t>(TextSizeOf(prefs))]);
    engine.graphics().setPalette(Stored(prefs, SavedKeys::Palette, kPaletteCount));
    engine.graphics().setReduceMotion(prefs.GetInt(SavedKeys::ReduceMotion, 0) == 1);
}

void ViewSettings::Start() {
    Prefs& prefs = engine().prefs();
    if (Dropdown* d = textSizeDrop.get()) {
        Fill(*d, kTextSizeNames, TextSizeOf(prefs));
        d->onValueChanged.AddListener([this](int) { SetTextSize(); });
    }
    if (Dropdown* d = paletteDrop.get()) {
        Fill(*d, kPaletteNames, Stored(prefs, SavedKeys::Palette, kPaletteCount));
        d->onValueChanged.AddListener([this](int) { SetPalette(); });
    }
    if (Toggle* t = reduceMotion.get()) {
        // Only a stored 1 means on; a missing key or another number reads as off.
        t->SetIsOnWithoutNotify(prefs.GetInt(SavedKeys::ReduceMotion, 0) == 1);
        t->onValueChanged.AddListener([this](bool) { SetReduceMotion(); });
    }
}

void ViewSettings::SetTextSize() {
    if (!textSizeDrop) return;
    engine().prefs().SetInt(SavedKeys::TextSize, textSizeDrop->value());
    ApplyViewSettings(engine());
}

void ViewSettings::SetPalette() {
    if (!paletteDrop) return;
    engine().prefs().SetInt(SavedKeys::Palette, paletteDrop->value());
    ApplyViewSettings(engine());
}

void ViewSettings::SetReduceMotion() {
    if (!reduceMotion) return;
    engine().prefs().SetInt(SavedKeys::ReduceMotion, reduceMotion->isOn() ? 1 : 0);
    ApplyViewSettings(engine());
}

}  // namespace lf

/*
 * Lists the languages in a dropdown, then applies and stores the player's choice. The names keep
 * the order of texts.languages(), since the dropdown's value is used directly as the language's
 * index.
 */
#include "game/menus/language_setting.h"

#include <string>
#include <vector>

#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/texts.h"
#include "platform/ui.h"

namespace lf {

void LanguageSetting::Start() {
    Dropdown* d = languageDrop.get();
    if (!d) return;
    Texts& texts = engine().texts();
    std::vector<std::string> names;
    for (const Language& l : texts.languages()) names.emplace_back(l.name);
    d->ClearOptions();
    d->AddOptions(names);
    d->SetValueWithoutNotify(texts.language());
    d->onValueChanged.AddListener([this](int) { SetLanguage(); });
}

void LanguageSetting::SetLanguage() {
    Dropdown* d = languageDrop.get();
    if (!d) return;
    engine().texts().SetLanguage(d->value());
    // Stores the index Texts reports after the change, so the prefs match the language in use.
    engine().prefs().SetInt(SavedKeys::Language, engine().texts().language());
}

}  // namespace lf

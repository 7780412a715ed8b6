/*
 * Fills in the records of a list of scenes and loads the scene of the chosen entry. One index ties
 * everything together: entry i has its record under BestRecordKey(i), its text in bestRecords[i]
 * and its scene in levelNames[i], so these must keep the same order.
 */
#include "game/menus/level_select.h"

#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace lf {

void LevelSelect::Start() {
    Prefs& prefs = engine().prefs();
    for (std::size_t i = 0; i < bestRecords.size(); ++i) {
        Text* text = bestRecords[i].get();
        if (!text) continue;
        // An entry with no stored record shows 0.
        const float km = prefs.GetFloat(BestRecordKey(static_cast<int>(i)), 0);
        text->SetPhrase("Record : {0} km", {FormatGeneral(km)});
    }
}

void LevelSelect::SelectLevel(int id) {
    Prefs& prefs = engine().prefs();
    prefs.SetInt(SavedKeys::LevelID, id);
    if (loading) loading->SetActive(true);
    const int chosen = prefs.GetInt(SavedKeys::LevelID, 0);
    // The buttons are wired with valid ids; a stray one must not index past the list.
    if (chosen < 0 || chosen >= static_cast<int>(levelNames.size())) {
        engine().log().Error("LevelSelect: no scene for entry " + std::to_string(chosen));
        return;
    }
    engine().scenes().LoadSceneAsync(levelNames[static_cast<std::size_t>(chosen)]);
}

}  // namespace lf

/*
 * Awake hides the help before it checks the saved flag, so a finished tutorial is removed and an
 * unfinished one waits disabled until it is revealed and dragged.
 */
#include "game/vehicle/tutorial.h"

#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace lf {

void Tutorial::Awake() {
    if (finger) finger->SetActive(false);
    setEnabled(false);
    if (engine().prefs().GetInt(SavedKeys::Tutorial, 0) == SavedKeys::kYes1) Finish();
}

void Tutorial::OnDrag(const PointerEventData&) {
    engine().prefs().SetInt(SavedKeys::Tutorial, SavedKeys::kYes1);
    Finish();
}

void Tutorial::Tutor() {
    engine().prefs().SetInt(SavedKeys::Tutorial, 0);
}

void Tutorial::Finish() {
    if (finger) Destroy(*finger);
    Destroy(*this);
}

}  // namespace lf

#include "game/menus/click_counter.h"

#include "game/core/saved_keys.h"
#include "game/vehicle/starting_help.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace lf {

void ClickCounter::Start() {
    if (engine().prefs().GetInt(SavedKeys::Tutorial, 0) == SavedKeys::kYes1) Destroy(*this);
}

// The component goes at the end of the frame; counted_ keeps a second press in the same frame
// from counting twice.
void ClickCounter::OnPointerDown(const PointerEventData&) {
    if (counted_) return;
    counted_ = true;
    if (auto* help = engine().FindObjectOfType<StartingHelp>()) ++help->counter;
    Destroy(*this);
}

}  // namespace lf

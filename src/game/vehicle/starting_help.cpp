#include "game/vehicle/starting_help.h"

#include "game/core/saved_keys.h"
#include "game/vehicle/tutorial.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace lf {

namespace {
constexpr int kTapsToReveal = 2;
}

void StartingHelp::Start() {
    if (engine().prefs().GetInt(SavedKeys::Tutorial, 0) == SavedKeys::kYes1) Destroy(gameObject());
}

// Compared for equality: two taps landing in one frame on top of an earlier one (1 -> 3) skip
// the reveal, as the help has always behaved.
void StartingHelp::Update() {
    if (counter != kTapsToReveal) return;
    if (Tutorial* help = tutorial.get()) {
        help->setEnabled(true);
        if (help->finger) help->finger->SetActive(true);
    }
    Destroy(gameObject());
}

}  // namespace lf

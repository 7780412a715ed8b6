#include "game/vehicle/steer_prompt.h"

#include <cmath>

#include "game/core/saved_keys.h"
#include "game/vehicle/input_system.h"
#include "game/vehicle/racer_controller.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace lf {

// The prompts are built hidden, so a player who has steered before never sees one, not even in
// the first frame.
void SteerPrompt::Awake() {
    if (engine().prefs().GetInt(SavedKeys::SteerHelp, 0) == SavedKeys::kYes1) {
        Finish();
        return;
    }
    for (const Ref<GameObject>& prompt : prompts)
        if (GameObject* p = prompt.get()) p->SetActive(true);
}

void SteerPrompt::Update() {
    const InputSystem* in = input.get();
    const RacerController* car = in ? in->carController.get() : nullptr;
    if (!car || std::fabs(car->steerInput) <= kSteered) return;
    engine().prefs().SetInt(SavedKeys::SteerHelp, SavedKeys::kYes1);
    Finish();
}

void SteerPrompt::Finish() {
    for (const Ref<GameObject>& prompt : prompts) {
        if (GameObject* p = prompt.get()) {
            p->SetActive(false);  // gone from this frame's picture, not only at its end
            Destroy(*p);
        }
    }
    Destroy(*this);
}

}  // namespace lf

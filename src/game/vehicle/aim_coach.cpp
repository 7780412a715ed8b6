/*
 * Polls the level manager's cars against the player's z position and shows the call while an
 * active bandit is in reach. Once the layout is gone or reports the aim as learned, Finish
 * destroys the call and then this component, which ends the polling.
 */
#include "game/vehicle/aim_coach.h"

#include "game/vehicle/controls_layout.h"
#include "game/world/level_manager.h"
#include "platform/engine.h"

namespace lf {

bool AimCoach::BanditInReach() const {
    const LevelManager* manager = LevelManager::Instance(engine());
    const Transform* car = manager ? manager->player.get() : nullptr;
    if (!car) return false;
    const float z = car->position().z;
    for (const LevelManager::CarOnRoad& entry : manager->carsInScene) {
        if (entry.carTag != manager->bandit) continue;
        const Transform* t = entry.carTrans.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        const float ahead = t->position().z - z;
        // Both bounds are strict: with the car at z 100 and a reach of 85, a bandit at 184 counts,
        // one at 185 or level with the car does not.
        if (ahead > 0 && ahead < reach) return true;
    }
    return false;
}

void AimCoach::Update() {
    ControlsLayout* controls = layout.get();
    if (!controls || controls->aimLearned()) {
        Finish();
        return;
    }
    const bool inReach = BanditInReach();
    // Reveals once only; a later scheme change carries the revealed help over in
    // ControlsLayout::Apply.
    if (inReach && !revealed_) {
        controls->RevealAimHelp();
        revealed_ = true;
    }
    if (GameObject* shown = call.get(); shown && shown->activeSelf() != inReach)
        shown->SetActive(inReach);
}

void AimCoach::Finish() {
    if (GameObject* shown = call.get()) {
        shown->SetActive(false);
        Destroy(*shown);
    }
    Destroy(*this);
}

}  // namespace lf

#include "game/vehicle/camera_follow.h"

#include "platform/engine.h"
#include "platform/time.h"

namespace lf {

void CameraFollow::Start() {
    StartRoutine(FindTarget());
}

// The player car is created while the level starts; it is looked for once that frame is over.
Routine CameraFollow::FindTarget() {
    co_await EndOfFrame{};
    if (GameObject* car = engine().FindWithTag("Player")) target = car->transform();
    started = true;
}

void CameraFollow::Update() {
    if (!started) return;
    Transform& rig = transform();
    Vector3 p = rig.position();
    if (isFinished) {
        // With the default offset the rig glides on at 14 units per second of game time.
        p.z -= zOffset * engine().time().deltaTime();
    } else if (Transform* car = target.get()) {
        p.z = car->position().z + zOffset;
    } else {
        return;
    }
    rig.setPosition(p);
}

}  // namespace lf

#include "game/world/traffic_car.h"

#include "game/combat/traffic_health.h"
#include "game/core/bandit_params.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace lf {

void TrafficCar::Start() {
    car = GetComponent<Rigidbody>();
}

// Along world +z, not the car's own forward: a car knocked sideways keeps heading down the road.
void TrafficCar::Update() {
    if (!isActive) return;
    if (Rigidbody* body = car.get())
        body->AddForce(Vector3::forward() * (moveSpeed * engine().time().deltaTime()));
}

// On the very first hand-out Start has not run yet, so there is no speed to clear.
void TrafficCar::InitFromPool() {
    if (Rigidbody* body = car.get()) {
        body->setVelocity(Vector3::zero());
        body->setAngularVelocity(Vector3::zero());
    }
    if (auto* health = GetComponent<TrafficHealth>())
        health->Init(BanditParams::Instante(engine()).CurrentLevel(engine().prefs()));
}

}  // namespace lf

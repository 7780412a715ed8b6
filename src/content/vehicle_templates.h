#pragma once
// Object templates of every vehicle: the player cars (RacerController on four wheel colliders,
// one box collider, tagged "Player" on layer 8), the pooled traffic cars and buses and the
// bandit car (TrafficCar and TrafficMaterial, tagged "Car" on layer 9) and the boss trucks.

namespace lf {
class Resources;
}

namespace lf::content {

// How a player car drives; the templates set these on RacerController, the body and wheels.
struct Handling {
    float mass;
    float drag;    // how quickly the car settles at its cruising speed
    float cruise;  // units per second on a level whose playerSpeedChange is 1
    float maxSteer;
    float grip;  // wheel friction, forward and sideways, as a multiple of the load
};
const Handling& PlayerHandling(int carNumber);

void RegisterVehicleTemplates(Resources& resources);

}  // namespace lf::content

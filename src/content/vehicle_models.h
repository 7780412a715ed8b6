#pragma once
// The look and the physical outline of every vehicle: player cars, traffic cars, buses, the
// bandit car and the boss trucks. Each model is built once per process into three shared meshes
// (the painted shell, the vertex-coloured trim with glass and tyres, the unlit lamps) plus a
// wheel mesh, and carries the sizes the templates need for colliders and wheel colliders.

#include <array>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace lf::content {

enum class VehicleModel {
    // Player cars, in garage order.
    Sprinter,  // light, quick coupe
    Muscle,    // wide muscle car
    Rally,     // hatch with a roof lamp bar
    Brute,     // heavy armoured SUV
    // Traffic.
    Hatch,
    Sedan,
    Van,
    Pickup,
    Taxi,
    CityBus,
    Coach,
    // Enemies.
    Bandit,
    BossGelic,
    BossRR,
    BossBMW,
    Count,
};

struct VehicleLook {
    std::shared_ptr<const Mesh> paint;  // drawn with the vehicle's paint material
    std::shared_ptr<const Mesh> trim;   // drawn with the shared trim material
    std::shared_ptr<const Mesh> lamps;  // drawn with the shared unlit lamp material
    std::shared_ptr<const Mesh> wheel;  // one wheel, axle along x, centred on its hub
    // Wheel hubs in the vehicle's frame (origin on the ground under the body's centre).
    // Cars have four (front left, front right, rear left, rear right); trucks may have six.
    std::vector<Vector3> wheelHubs;
    float wheelRadius = 0.35f;
    // Wheels are part of the trim mesh (traffic); player cars draw them as separate objects.
    bool wheelsInTrim = true;
    // The body's box for the collider, in the vehicle's frame.
    Vector3 bodyCenter;
    Vector3 bodySize;
    // Where a gunner stands (roof), in the vehicle's frame.
    Vector3 gunnerSeat;
};

const VehicleLook& Look(VehicleModel model);

// A gunner figure standing at its origin, rifle along +z. Shared by every armed vehicle.
std::shared_ptr<const Mesh> RiflemanMesh();
// The rifle of the figure, as its own part so that the recoil pose can move it.
std::shared_ptr<const Mesh> RifleMesh();

}  // namespace lf::content

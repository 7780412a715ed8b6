/*
 * Picks one material at random in Start; without a mesh or any materials to choose from, the car
 * keeps its own.
 */
#include "game/world/traffic_material.h"

#include "game/core/bandit_params.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render.h"

namespace lf {

void TrafficMaterial::Start() {
    const BanditParams& params = BanditParams::Instante(engine());
    MeshRenderer* body = mesh.get();
    if (!body || params.traffMats.empty()) return;
    // The upper bound is taken as excluded, so i is a valid index.
    const int i = engine().random().Range(0, static_cast<int>(params.traffMats.size()));
    body->setSharedMaterial(params.traffMats[static_cast<std::size_t>(i)]);
}

}  // namespace lf

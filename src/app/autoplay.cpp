#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/runtime.h"
#include "game/vehicle/input_system.h"
#include "game/world/level_manager.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace lf::app {

namespace {
constexpr float kLookAhead = 70.0f;     // metres of road the bot reads ahead of the car
constexpr float kComfortable = 45.0f;   // free road it is happy with in its own lane
constexpr std::uint32_t kVehicleMask = 1u << 9;  // traffic, buses, bandits and bosses
}  // namespace

Autoplay& Autoplay::Install(Runtime& runtime) {
    return runtime.AddSubsystem(std::make_unique<Autoplay>(runtime));
}

void Autoplay::BeginFrame(float) {
    if (runtime_.scenes().activeSceneName() == "Level") DriveLevel();
}

void Autoplay::DriveLevel() {
    LevelManager* manager = LevelManager::Instance(runtime_);
    Transform* car = manager ? manager->player.get() : nullptr;
    if (!car || manager->carSpawnPos.size() < 2) return;

    const auto& lanes = manager->carSpawnPos;
    Vector3 p = car->position();
    int current = 0;
    for (int i = 1; i < int(lanes.size()); ++i)
        if (std::fabs(lanes[i].x - p.x) < std::fabs(lanes[current].x - p.x)) current = i;
    if (targetLane_ < 0) targetLane_ = current;

    // Free road ahead in each lane, from a ray along it a little above the road.
    float clear[8] = {};
    int n = std::min<int>(int(lanes.size()), 8);
    for (int i = 0; i < n; ++i) {
        RaycastHit hit;
        Vector3 from{lanes[i].x, p.y + 0.7f, p.z + 2.5f};
        clear[i] = runtime_.physics().Raycast(from, Vector3::forward(), hit, kLookAhead, kVehicleMask)
                       ? hit.distance
                       : kLookAhead;
    }
    if (clear[targetLane_] < kComfortable) {
        // The lane with the most free road, preferring short moves.
        int best = targetLane_;
        float bestScore = clear[targetLane_];
        for (int i = 0; i < n; ++i) {
            float score = clear[i] - 6.0f * float(std::abs(i - current));
            // Crossing a blocked lane next to the car is not an option.
            int step = i > current ? 1 : -1;
            for (int j = current + step; j != i && j >= 0 && j < n; j += step)
                if (clear[j] < 12.0f) score = -1;
            if (score > bestScore + 4.0f) {
                best = i;
                bestScore = score;
            }
        }
        targetLane_ = best;
    }

    float dx = lanes[targetLane_].x - p.x;
    float sideways = 0;
    if (auto* body = car->gameObject().GetComponent<Rigidbody>()) sideways = body->velocity().x;
    // Steer towards the lane, damped by the sideways speed so the car settles on it.
    float steer = std::clamp(0.35f * dx - 0.12f * sideways, -1.0f, 1.0f);
    if (std::fabs(dx) < 0.4f && std::fabs(sideways) < 1.0f) steer = 0;
    Steer(steer);
}

void Autoplay::Steer(float value) {
    InputSystem* input = runtime_.FindObjectOfType<InputSystem>();
    if (input && input->controllType == ControllType::Mobile) {
        if (value != 0) {
            input->HoldSteer(value);
            holding_ = true;
            held_ = value;
        } else if (holding_) {
            input->ReleaseSteer(held_);
            holding_ = false;
        }
        return;
    }
    // Keyboard control: the bot holds the arrow keys as a player would.
    runtime_.input().SetAxisOverride("Horizontal", value > 0.2f ? 1.0f : (value < -0.2f ? -1.0f : 0.0f));
}

}  // namespace lf::app

#pragma once
// What a vehicle's destruction looks, sounds and feels like: a fireball, burning debris thrown
// about, a shock ring sweeping out over the road, a sound and a kick of the camera, all by the
// vehicle's size. Built into each wreck template, so a pooled wreck plays it again every time
// it is handed out and nothing is made in play.

#include <string_view>

namespace lf {
class GameObject;
}  // namespace lf

namespace lf::content {

struct BlastSize {
    float radius = 2;  // of the fireball and the ring's reach, in units
    float kick = 1;    // the camera's kick for a blast 25 units from it
    std::string_view clip = "blast";
    bool pooled = true;  // a pooled wreck's first showing, at the level's load, is not a blast
};

// Kill blasts: the bigger the vehicle, the bigger the blast; the boss's is the level's biggest.
inline constexpr BlastSize kCarBlast{2.0f, 0.8f};
inline constexpr BlastSize kBanditBlast{2.6f, 1.4f};
inline constexpr BlastSize kBusBlast{3.2f, 1.8f};
inline constexpr BlastSize kBossBlast{6.0f, 4.5f, "explosion", false};

void AddBlast(GameObject& wreck, const BlastSize& size);
// Makes the ring's mesh now, with the other templates: a boss wreck is made in play.
void RegisterBlastMeshes();

}  // namespace lf::content

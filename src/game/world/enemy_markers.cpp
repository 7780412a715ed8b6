/*
 * Pins a pool of screen markers above the bandits ahead and one more above the boss. LateUpdate
 * walks the cars on the road and gives each visible bandit the next free marker; Place projects
 * the point through OnCanvas and moves and sizes the marker, and whatever is left unplaced gets
 * hidden.
 */
#include "game/world/enemy_markers.h"

#include <algorithm>

#include "game/world/level_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace lf {

namespace {
// A far marker is a little smaller than a near one, never so small it stops reading.
float SizeAt(float distance) {
    // Full size up to a distance of 39, 0.9 at 65, and 0.7 from 117 on.
    return std::clamp(1.15f - distance / 260.0f, 0.7f, 1.0f);
}
}  // namespace

bool EnemyMarkers::OnCanvas(const Camera& camera, Vector3 world, Vector2 screen, float scale,
                            Vector2& out) {
    const Vector3 p = camera.WorldToScreenPoint(world, screen);
    // A point behind the camera can still project to coordinates inside the screen, so depth is
    // tested first; the scale test guards the divisions below.
    if (p.z <= camera.nearClipPlane || scale <= 0) return false;
    if (p.x < 0 || p.x > screen.x || p.y < 0 || p.y > screen.y) return false;
    // Flips y to count down from the top: on a 1920 high screen at scale 2, a y of 1500 becomes
    // 210.
    out = {p.x / scale, (screen.y - p.y) / scale};
    return true;
}

void EnemyMarkers::Show(RectTransform& marker, bool shown) {
    if (marker.gameObject().activeSelf() != shown) marker.gameObject().SetActive(shown);
}

bool EnemyMarkers::Place(RectTransform& marker, Vector3 world, float size) {
    const Camera* cam = camera_.get();
    const Canvas* c = canvas.get();
    Vector2 at;
    if (!cam || !c || !OnCanvas(*cam, world, engine().ui().screenSize(), c->scaleFactor(), at))
        return false;
    marker.setAnchoredPosition(at);
    marker.setLocalScale(Vector3::one() * size);
    return true;
}

void EnemyMarkers::LateUpdate() {
    // Looked up again whenever the reference is empty, so a camera that appears late is still
    // found.
    if (!camera_) camera_ = engine().FindObjectOfType<Camera>();
    const LevelManager* manager = LevelManager::Instance(engine());
    const Transform* car = manager ? manager->player.get() : nullptr;
    const Camera* cam = camera_.get();
    const Vector3 eye = cam ? cam->transform().position() : Vector3::zero();
    std::size_t used = 0;
    if (manager && car) {
        for (const LevelManager::CarOnRoad& entry : manager->carsInScene) {
            if (used == bandits.size()) break;
            if (entry.carTag != manager->bandit) continue;
            const Transform* t = entry.carTrans.get();
            if (!t || !t->gameObject().activeInHierarchy()) continue;
            const Vector3 at = t->position();
            const float distance = at.z - eye.z;
            if (distance > farthest) continue;
            RectTransform* marker = bandits[used].get();
            // The slot is used up only when the marker was placed, so a bandit off screen leaves
            // it for the next one.
            if (marker && Place(*marker, at + Vector3::up() * banditLift, SizeAt(distance))) {
                Show(*marker, true);
                ++used;
            }
        }
    }
    // Hides markers still showing from an earlier frame that had more bandits in view.
    for (std::size_t i = used; i < bandits.size(); ++i)
        if (RectTransform* marker = bandits[i].get()) Show(*marker, false);
    if (RectTransform* b = boss.get()) {
        // Without a player car the truck counts as absent, so the boss marker hides along with the
        // others.
        const GameObject* truck = manager && car ? manager->boss.get() : nullptr;
        bool shown = false;
        if (truck && truck->activeInHierarchy()) {
            const Vector3 at = truck->transform().position();
            shown = Place(*b, at + Vector3::up() * bossLift, SizeAt(at.z - eye.z));
        }
        Show(*b, shown);
    }
}

}  // namespace lf

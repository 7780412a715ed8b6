// The showroom: the player cars in the front row, traffic and buses behind them, the bandit and
// the three boss trucks at the back, all standing still on the city's first road piece.
#include "content/showroom.h"

#include <string>
#include <vector>

#include "content/map_atmosphere.h"
#include "content/names.h"
#include "content/road_templates.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace lf::content {

namespace {

// Places a row of templates across the road at z, models only (no physics, no driving).
void Row(Engine& e, const std::vector<std::string_view>& names, float z, float spacing) {
    float x = -spacing * static_cast<float>(names.size() - 1) * 0.5f;
    for (std::string_view name : names) {
        if (const Prefab* p = e.resources().LoadPrefab(name)) {
            GameObject& shown = e.Instantiate(*p, {x, 0, z}, Quaternion::Euler(0, 200, 0));
            std::vector<Component*> parts;
            shown.GetComponentsInChildren<Component>(parts, true);
            for (Component* c : parts)
                if (!dynamic_cast<RendererComponent*>(c)) c->setEnabled(false);
        }
        x += spacing;
    }
}

}  // namespace

void BuildShowroomScene(Engine& e) {
    e.graphics().renderSettings() = AtmosphereFor(MapTheme::City);
    if (const Prefab* road = e.resources().LoadPrefab(RoadPieceName(MapTheme::City, -1))) {
        GameObject& piece = e.Instantiate(*road);
        std::vector<Component*> parts;
        piece.GetComponentsInChildren<Component>(parts, true);
        for (Component* c : parts)
            if (!dynamic_cast<RendererComponent*>(c)) c->setEnabled(false);
    }
    Row(e, {kPlayerCars.begin(), kPlayerCars.end()}, 6, 4.2f);
    Row(e, {kTrafficCars.begin(), kTrafficCars.end()}, 16, 3.8f);
    Row(e, {kBuses[0], kBandit, kBuses[1]}, 28, 5.5f);
    Row(e, {kBosses.begin(), kBosses.end()}, 44, 6.0f);
    GameObject& camera = e.CreateObject("Main Camera");
    camera.transform().setPosition({0, 11, -12});
    camera.transform().setRotation(Quaternion::Euler(26, 0, 0));
    camera.AddComponent<Camera>().fieldOfView = 60;
}

}  // namespace lf::content

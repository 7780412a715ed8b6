#include "content/button_effects.h"

#include "game/menus/button_scale.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lf::content {

namespace {
constexpr float kPulseSpeed = 0.22f;  // scale units per second: a beat of about 1.4 s
constexpr float kGlintSpeed = 150;    // canvas units per second
constexpr float kGlintSize = 70;
}  // namespace

void AddPulse(Engine& e, Transform& button, float reach) {
    // The pulse scales about the pivot: on the centre, so the button swells evenly into the
    // gaps around it instead of growing from its pinned edge into its neighbour.
    if (auto* r = button.gameObject().GetComponent<RectTransform>();
        r && r->anchorMin == r->anchorMax) {
        const Vector2 toCentre = Vector2{0.5f, 0.5f} - r->pivot;
        const Vector2 at = r->anchoredPosition();
        r->pivot = {0.5f, 0.5f};
        r->setAnchoredPosition(
            {at.x + toCentre.x * r->sizeDelta.x, at.y + toCentre.y * r->sizeDelta.y});
    }
    GameObject& glint = e.CreateObject("Spark", &button);
    auto& rect = glint.AddComponent<RectTransform>();
    rect.Pin({0.5f, 0.5f}, {0, 0}, {kGlintSize, kGlintSize});
    rect.pivot = {0.5f, 0.5f};
    // A faint halo round a bright core reads as a glint, where one flat disc looks like a stain.
    Image& halo = glint.AddComponent<Image>();
    halo.shape = ImageShape::Circle;
    halo.color = {1, 1, 1, 0.16f};
    halo.raycastTarget = false;
    GameObject& core = e.CreateObject("Core", &glint.transform());
    auto& coreRect = core.AddComponent<RectTransform>();
    coreRect.Pin({0.5f, 0.5f}, {0, 0}, {kGlintSize * 0.4f, kGlintSize * 0.4f});
    coreRect.pivot = {0.5f, 0.5f};
    Image& light = core.AddComponent<Image>();
    light.shape = ImageShape::Circle;
    light.color = {1, 1, 1, 0.6f};
    light.raycastTarget = false;
    auto& pulse = button.gameObject().AddComponent<ButtonScale>();
    pulse.spark = rect;
    pulse.point = reach;
    pulse.speedScale = kPulseSpeed;
    pulse.speedSpark = kGlintSpeed;
}

}  // namespace lf::content

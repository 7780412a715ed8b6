#include "content/button_effects.h"

#include "game/menus/button_scale.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lf::content {

namespace {
constexpr float kPulseSpeed = 0.22f;   // scale units per second: a beat of about 1.4 s
constexpr float kGlintSpeed = 150;     // canvas units per second
constexpr float kGlintSize = 70;
}  // namespace

void AddPulse(Engine& e, Transform& button, float reach) {
    GameObject& glint = e.CreateObject("Spark", &button);
    auto& rect = glint.AddComponent<RectTransform>();
    rect.Pin({0.5f, 0.5f}, {0, 0}, {kGlintSize, kGlintSize});
    rect.pivot = {0.5f, 0.5f};
    Image& light = glint.AddComponent<Image>();
    light.shape = ImageShape::Circle;
    light.color = {1, 1, 1, 0.35f};
    light.raycastTarget = false;
    auto& pulse = button.gameObject().AddComponent<ButtonScale>();
    pulse.spark = rect;
    pulse.point = reach;
    pulse.speedScale = kPulseSpeed;
    pulse.speedSpark = kGlintSpeed;
}

}  // namespace lf::content

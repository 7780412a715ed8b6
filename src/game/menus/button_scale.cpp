/*
 * Steps a button's scale and its spark a little on each update, once the first frame has ended.
 * Start puts the spark at its starting corner and launches Wait, which opens the init gate that
 * Update checks. Update then moves the scale and passes both the frame time and the capped step to
 * MoveSpark. The direction in down lasts between frames.
 */
#include "game/menus/button_scale.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {

void ButtonScale::Start() {
    rt = GetComponent<RectTransform>();
    if (RectTransform* s = spark.get()) s->transform().setLocalPosition({-point, -point, 0});
    down = false;
    init = false;
    StartRoutine(Wait());
}

// Nothing moves on the first frame, while the interface is still being laid out.
Routine ButtonScale::Wait() {
    co_await EndOfFrame{};
    init = true;
}

void ButtonScale::Update() {
    RectTransform* rect = rt.get();
    if (!init || !rect) return;
    const float dt = engine().time().unscaledDeltaTime();
    Transform& tr = rect->transform();
    // Reduce motion: the button rests at its size, and its spark is put away.
    const bool still = engine().graphics().reduceMotion();
    if (RectTransform* s = spark.get(); s && s->gameObject().activeSelf() == still)
        s->gameObject().SetActive(!still);
    if (still) {
        tr.setLocalScale({1, 1, 1});
        return;
    }
    Vector3 scale = tr.localScale();
    // The limits are tested before the step, so the scale passes them slightly before turning:
    // with speedScale 1 and a step of 0.017, a scale of 1.16 sets down and becomes 1.143.
    if (scale.x < 1) down = false;
    if (scale.x > kLargest) down = true;
    const float step = std::min(dt, kMaxStep);
    const float d = (down ? -speedScale : speedScale) * step;
    tr.setLocalScale({scale.x + d, scale.y + d, scale.z + d});
    MoveSpark(dt, step);
}

void ButtonScale::MoveSpark(float dt, float step) {
    RectTransform* s = spark.get();
    if (!s) return;
    Transform& tr = s->transform();
    Vector3 p = tr.localPosition();
    if (p.x < point) {
        tr.setLocalPosition(p + loc * (step * speedSpark));
    } else if (t < kSparkRest) {
        // The rest adds the whole frame time, not the capped step, so slow frames do not stretch
        // it.
        t += dt;
    } else {
        t = 0;
        tr.setLocalPosition({-point, -point, 0});
    }
}

}  // namespace lf

#include "game/run/damage_feedback.h"

#include <algorithm>
#include <cmath>

#include "game/run/front_crash.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {

namespace {
constexpr float kFaintest = 0.45f;
constexpr float kPulseHz = 2.2f;
constexpr float kLowEdge = 0.22f;     // the edge's glow at the pulse's peak while low
constexpr float kGentleFlash = 0.5f;  // a hit's flash with reduce motion on
}  // namespace

float DamageFeedback::FlashFor(int lost, int full) {
    if (lost <= 0) return 0;
    const float share = full > 0 ? static_cast<float>(lost) / static_cast<float>(full) : 1.0f;
    return std::min(1.0f, kFaintest + (1 - kFaintest) * share * 4);
}

// The car is made as the level starts: looked for until found, never again once it is gone.
FrontCrash* DamageFeedback::Car() {
    if (FrontCrash* car = car_.get()) return car;
    if (found_) return nullptr;
    GameObject* player = engine().FindWithTag("Player");
    FrontCrash* car = player ? player->GetComponent<FrontCrash>() : nullptr;
    if (!car) return nullptr;
    car_ = car;
    found_ = true;
    seen_ = car->totalHealth;
    return car;
}

// After every hit of the frame (collisions, bullets and bombs come before this), so the frame
// that lost the health shows the flash.
void DamageFeedback::LateUpdate() {
    const float dt = engine().time().unscaledDeltaTime();
    flash_ = std::max(0.0f, flash_ - dt / flashSeconds);
    if (FrontCrash* car = Car()) {
        const int now = car->totalHealth;
        const int full = car->totalHealthTemp > 0 ? car->totalHealthTemp : now;
        if (now < seen_) flash_ = std::max(flash_, FlashFor(seen_ - now, full));
        seen_ = now;
        SetLow(now > 0 && static_cast<float>(now) < lowShare * static_cast<float>(full));
    } else {
        SetLow(false);
    }
    Show(dt);
}

void DamageFeedback::SetLow(bool low) {
    // The beeps sound while the run goes on: a pause or an end panel holds them.
    const bool beeping = low && engine().time().timeScale() > 0;
    if (AudioSource* beep = warning.get(); beep && beep->isPlaying() != beeping) {
        if (beeping)
            beep->Play();
        else
            beep->Stop();
    }
    if (low == low_) return;
    low_ = low;
    pulse_ = 0;
    if (Transform* bar = healthBar.get()) bar->setLocalScale(Vector3::one());
    if (Image* fill = healthFill.get()) fill->color = low ? lowColor : fillColor;
}

void DamageFeedback::Show(float dt) {
    // Reduce motion: the flash is half as strong and low health glows steadily instead of
    // pulsing.
    const bool gentle = engine().graphics().reduceMotion();
    float glow = 0;
    if (low_) {
        pulse_ += dt;
        const float wave =
            gentle ? 0.5f : 0.5f + 0.5f * Mathf::Sin(pulse_ * kPulseHz * 2 * Mathf::PI);
        glow = kLowEdge * wave;
        if (Transform* bar = healthBar.get())
            bar->setLocalScale(Vector3::one() * (gentle ? 1.0f : 1 + 0.06f * wave));
        if (Image* fill = healthFill.get())
            fill->color = gentle ? lowColor : Color::Lerp(lowColor, Color::white(), 0.35f * wave);
    }
    if (Image* e = edge.get()) {
        const float a = std::max(gentle ? flash_ * kGentleFlash : flash_, glow);
        e->color.a = a;
        const bool shown = a > 0.01f;
        if (e->gameObject().activeSelf() != shown) e->gameObject().SetActive(shown);
    }
}

}  // namespace lf

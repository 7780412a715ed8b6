#include "game/world/boss_alarm.h"

#include <cmath>

#include "game/world/level_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"

namespace lf {

void BossAlarm::Update() {
    const LevelManager* manager = LevelManager::Instance(engine());
    const bool boss = manager && manager->bossCreated;
    GameObject* shown = banner.get();
    if (boss && !bossWas_) {
        left_ = seconds;
        if (AudioSource* horn = klaxon.get()) horn->Play();
    }
    bossWas_ = boss;
    if (left_ <= 0) return;
    left_ -= engine().time().unscaledDeltaTime();
    // Blinks: on for most of each beat, off for its end; with reduce motion on it stays on.
    const bool blink = !engine().graphics().reduceMotion();
    const bool on = left_ > 0 && (!blink || std::fmod((seconds - left_) * blinkHz, 1.0f) < 0.72f);
    if (shown && shown->activeSelf() != on) shown->SetActive(on);
}

}  // namespace lf

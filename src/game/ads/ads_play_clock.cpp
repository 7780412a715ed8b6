#include "game/ads/ads_play_clock.h"

#include "game/ads/ads_manager.h"
#include "platform/engine.h"
#include "platform/time.h"

namespace lf {

void AdsPlayClock::Update() {
    const float scale = engine().time().timeScale();
    if (scale <= 0) return;
    // The frame's game time is its capped real time times the scale.
    if (AdsManager* ads = AdsManager::Instance(engine()))
        ads->CountPlayTime(engine().time().deltaTime() / scale);
}

}  // namespace lf

/*
 * Forwards each action to an engine service or to the ad manager and holds no state of its own;
 * only the scene change is spread over time, because it waits in a routine before loading.
 */
#include "game/menus/utils2.h"

#include <string>

#include "game/ads/ads_manager.h"
#include "game/menus/og_panel.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace lf {

void Utils2::LoadScene(int id) {
    // Must come before the wait: that runs on game time, so a game left paused at scale 0 would
    // never reach the load.
    engine().time().setTimeScale(1);
    StartRoutine(LoadAfterDelay(id));
}

// An id outside the build list is logged and ignored by the scene manager.
Routine Utils2::LoadAfterDelay(int id) {
    co_await WaitForSeconds{kLoadDelay};
    engine().scenes().LoadScene(id);
}

void Utils2::TimeScale(float scale) {
    engine().time().setTimeScale(scale);
}

void Utils2::OpenUrl(std::string_view url) {
    engine().app().OpenURL(url);
}

void Utils2::OpenGameUrl() {
    std::string url(OgPanel::appLinkPrefix);
    url += engine().app().identifier();
    engine().app().OpenURL(url);
}

void Utils2::Analytics(std::string_view name) {
    engine().analytics().CustomEvent(name);
}

void Utils2::Quit() {
    engine().app().Quit();
}

void Utils2::ShowAds(int id) {
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowAds(id);
}

}  // namespace lf

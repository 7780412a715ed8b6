#include "game/menus/pause_menu.h"

#include "game/ads/ads_manager.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace lf {

void PauseMenu::Pause() {
    if (isFinished) return;
    engine().time().setTimeScale(0);
    if (pauseMenu) pauseMenu->SetActive(true);
}

void PauseMenu::OnAppBackground(bool inBackground) {
    // On the way out of the run (the loading panel is up) there is nothing left to pause.
    if (!inBackground || (loading && loading->activeInHierarchy())) return;
    Pause();
}

void PauseMenu::Resume() {
    if (pauseMenu) pauseMenu->SetActive(false);
    engine().time().setTimeScale(kPlayTimeScale);
}

void PauseMenu::Retry() {
    StartRoutine(RetryIE());
}

void PauseMenu::Exit() {
    StartRoutine(ExitIE());
}

void PauseMenu::PrepareLeave() {
    engine().time().setTimeScale(kPlayTimeScale);
    if (loading) loading->SetActive(true);
}

// An interstitial started now covers the game; the wait runs on real time, so it also ends
// when the run was paused or finished at time scale 0.
Routine PauseMenu::RetryIE() {
    AdsManager* ads = AdsManager::Instance(engine());
    if (ads && ads->ShowAds()) co_await WaitForSecondsRealtime{kAdWait};
    PrepareLeave();
    SceneManager& scenes = engine().scenes();
    scenes.LoadScene(scenes.activeSceneName());
    co_return;
}

Routine PauseMenu::ExitIE() {
    AdsManager* ads = AdsManager::Instance(engine());
    if (ads && ads->ShowAds()) co_await WaitForSecondsRealtime{kAdWait};
    PrepareLeave();
    engine().scenes().LoadSceneAsync(garageName);
    co_return;
}

}  // namespace lf

#include "game/menus/pause_menu.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace lf {

void PauseMenu::Pause() {
    if (isFinished) return;
    engine().time().setTimeScale(0);
    if (pauseMenu) pauseMenu->SetActive(true);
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

Routine PauseMenu::RetryIE() {
    PrepareLeave();
    SceneManager& scenes = engine().scenes();
    scenes.LoadScene(scenes.activeSceneName());
    co_return;
}

Routine PauseMenu::ExitIE() {
    PrepareLeave();
    engine().scenes().LoadSceneAsync(garageName);
    co_return;
}

}  // namespace lf

#include "game/run/score_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/core/analytics_events.h"
#include "game/core/bandit_params.h"
#include "game/core/saved_keys.h"
#include "game/menus/pause_menu.h"
#include "game/run/death_cause.h"
#include "game/run/ghost.h"
#include "game/world/level_manager.h"
#include "platform/analytics.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/stats.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf {

int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

ScoreManager::ScoreManager() {
    BindMethod("AvoidOff", &ScoreManager::AvoidOff);
}

// The run is under way from the moment its scene exists, so a run stopped before its first
// frame still reports it.
void ScoreManager::Awake() {
    engine().stats().SetText("outcome", "running");
    engine().stats().SetText("death", "");  // no death yet in this run
    engine().stats().Add("levels_won", 0);   // there from the start: a win makes no new key
}

void ScoreManager::Start() {
    AddCurrentCoins(0);
    StartRoutine(FindPlayer());
}

// The car is created while the level scene is built; it is looked for once that frame is over.
Routine ScoreManager::FindPlayer() {
    co_await EndOfFrame{};
    if (GameObject* car = engine().FindWithTag("Player")) player = car->transform();
}

void ScoreManager::Update() {
    Transform* car = player.get();
    Text* text = distanceText.get();
    if (!car || !text || !text->gameObject().activeInHierarchy()) return;
    // Whole units along the road, shown as kilometres.
    current = std::floor(car->position().z) * 0.001f;
    text->setText(FormatFixed2(current));
}

void ScoreManager::AddCurrentCoins(int amount) {
    currentCoins = SaturatingAdd(currentCoins, amount);
    engine().stats().Set("coins", currentCoins);
    if (Text* text = currentScoreText.get()) text->setText(std::to_string(currentCoins));
}

void ScoreManager::Avoid(std::string_view text) {
    Text* hint = avoid.get();
    if (!hint) return;
    hint->setText(text);
    hint->gameObject().SetActive(true);
    if (auto* pop = hint->GetComponent<Animation>()) pop->Play();
    Invoke("AvoidOff", kHintSeconds);
}

void ScoreManager::AvoidOff() {
    if (Text* hint = avoid.get()) hint->gameObject().SetActive(false);
}

void ScoreManager::ShowDeathCause(FrontCrash::DeathFrom cause) {
    if (Text* text = deathCause.get()) text->setText(DeathCauseText(cause));
}

void ScoreManager::Finish(bool win) {
    const BanditParams* params = BanditParams::Instante(engine());
    Prefs& prefs = engine().prefs();
    LevelManager* level = LevelManager::Instance(engine());
    if (!params->IsFreeRide(prefs)) {
        if (params->CurrentRow(prefs).doubleBoss && win && !secondBoss) {
            secondBoss = true;
            if (level) level->Repeat();
            return;
        }
    } else if (win) {
        // Every beaten boss of FREE RIDE starts a new wave; only the car's end ends the run.
        if (level) level->Repeat();
        return;
    }
    if (!fin) StartRoutine(Finished(win));
}

Routine ScoreManager::Finished(bool win) {
    fin = true;
    if (auto* pause = engine().FindObjectOfType<PauseMenu>()) pause->isFinished = true;
    const BanditParams* params = BanditParams::Instante(engine());
    Prefs& prefs = engine().prefs();
    engine().stats().SetText("outcome", win ? "win" : "loss");
    if (win) {
        engine().analytics().CustomEvent(
            FormatEventName(AnalyticsEvents::LevelComplete, params->CurrentLevel(prefs)));
        const int stored = prefs.GetInt(StaticParams::CurrentLevel, 0);
        prefs.SetInt(StaticParams::CurrentLevel, SaturatingAdd(stored, 1));
        engine().stats().Add("levels_won");
    }
    co_await WaitForSecondsRealtime{kFullSpeedSeconds};
    engine().time().setTimeScale(1);
    co_await WaitForSecondsRealtime{kSlowMotionSeconds};
    engine().time().setTimeScale(0);
    if (prefs.GetInt(StaticParams::CurrentLevel, 0) == params->levelCount()) ManageRecords();
    ShowPanel(win);
}

void ScoreManager::ShowPanel(bool win) {
    Text* total = (win ? totalScoreWin : totalScoreLose).get();
    GameObject* panel = (win ? winPanel : losePanel).get();
    if (total) total->setText(std::to_string(engine().prefs().GetInt(StaticParams::TotalCoins, 0)));
    if (panel) panel->SetActive(true);
}

void ScoreManager::ManageRecords() {
    if (bestPanel) bestPanel->SetActive(true);
    Prefs& prefs = engine().prefs();
    const float best = prefs.GetFloat(StaticParams::BestKM, 0);
    if (best != 0 && current < best) {
        if (bestRecord) bestRecord->setText(FormatFixed2(best));
        return;
    }
    // current holds whole metres as kilometres in a float (0.894 is 0.89400005); shown from
    // the metres, it reads as the player drove it.
    if (bestRecord) bestRecord->setText(FormatGeneral(std::round(current * 1000.0) / 1000.0));
    prefs.SetFloat(StaticParams::BestKM, current);
    if (GhostTrail* trail = GhostTrail::Instance(engine())) trail->KeepWithRecord();
}

}  // namespace lf

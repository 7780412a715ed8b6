#include "game/run/score_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/ads/ads_manager.h"
#include "game/core/analytics_events.h"
#include "game/core/bandit_params.h"
#include "game/core/coins.h"
#include "game/core/saved_keys.h"
#include "game/menus/pause_menu.h"
#include "game/run/coin_flight.h"
#include "game/run/death_cause.h"
#include "game/run/ghost.h"
#include "game/world/level_manager.h"
#include "platform/analytics.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/fixed_text.h"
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
    engine().stats().Add("levels_won", 0);  // there from the start: a win makes no new key
    PrepareCoinFigures(engine().stats());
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
    if (!fin && engine().time().timeScale() > 0)
        playSeconds += engine().time().deltaTime() / engine().time().timeScale();
    if (panelShown_) {
        if (GameObject* offer = doubleCoinsButton.get()) {
            const bool show = DoubleCoinsOffered();
            if (offer->activeSelf() != show) offer->SetActive(show);
        }
        return;
    }
    Transform* car = player.get();
    if (!car) return;
    // Whole units along the road, shown as kilometres.
    runKm = std::floor(car->position().z) * 0.001f;
    Text* text = distanceText.get();
    if (!text || !text->gameObject().activeInHierarchy()) return;
    current = runKm;
    text->setText(FormatFixed2(current));
}

void ScoreManager::AddCurrentCoins(int amount) {
    currentCoins = SaturatingAdd(currentCoins, amount);
    engine().stats().Set("coins", currentCoins);
    if (Text* text = currentScoreText.get()) text->setText(std::to_string(currentCoins));
}

void ScoreManager::Avoid(std::string_view phrase) {
    Text* hint = avoid.get();
    if (!hint) return;
    hint->SetPhrase(phrase);
    hint->gameObject().SetActive(true);
    if (auto* pop = hint->GetComponent<Animation>()) pop->Play();
    Invoke("AvoidOff", kHintSeconds);
}

void ScoreManager::AvoidOff() {
    if (Text* hint = avoid.get()) hint->gameObject().SetActive(false);
}

void ScoreManager::Finish(bool win) {
    const BanditParams& params = BanditParams::Instante(engine());
    Prefs& prefs = engine().prefs();
    LevelManager* level = LevelManager::Instance(engine());
    if (!params.IsFreeRide(prefs)) {
        if (params.CurrentRow(prefs).doubleBoss && win && !secondBoss) {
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
    const BanditParams& params = BanditParams::Instante(engine());
    Prefs& prefs = engine().prefs();
    engine().stats().SetText("outcome", win ? "win" : "loss");
    if (win) {
        engine().analytics().CustomEvent(
            FormatEventName(AnalyticsEvents::LevelComplete, params.CurrentLevel(prefs)));
        const int stored = prefs.GetInt(StaticParams::CurrentLevel, 0);
        prefs.SetInt(StaticParams::CurrentLevel, SaturatingAdd(stored, 1));
        engine().stats().Add("levels_won");
    }
    co_await WaitForSecondsRealtime{kFullSpeedSeconds};
    engine().time().setTimeScale(1);
    co_await WaitForSecondsRealtime{kSlowMotionSeconds};
    engine().time().setTimeScale(0);
    if (prefs.GetInt(StaticParams::CurrentLevel, 0) == params.levelCount()) ManageRecords();
    ShowPanel(win);
}

// The first death of the run is the one told.
void ScoreManager::ShowDeathCause(FrontCrash::DeathFrom cause) {
    if (lost) return;
    lost = true;
    lossCause = cause;
    if (Text* text = deathCause.get()) text->SetPhrase(DeathCauseText(cause));
}

// With a zero before the point, unlike the FREE RIDE readout's "##.00": the panel's figures
// are read at rest, and ".41 KM" reads as a typo there.
std::string ScoreManager::DistanceLabel(float km) {
    std::string figure = FormatFixed2(km);
    if (figure[0] == DecimalSeparator()) figure.insert(figure.begin(), '0');
    return figure;
}

std::string ScoreManager::TimeLabel(float seconds) {
    const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
    const int s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void ScoreManager::ShowPanel(bool win) {
    won_ = win;
    const RunFigures& figures = win ? winFigures : loseFigures;
    Text* total = (win ? totalScoreWin : totalScoreLose).get();
    GameObject* panel = (win ? winPanel : losePanel).get();
    const int balance = Balance(engine());
    if (total) total->setText(std::to_string(balance));
    ShowFigures(figures);
    // The run's coins are in the balance already; the panel shows them arrive.
    if (CoinFlight* flight = figures.flight.get(); flight && currentCoins > 0)
        flight->Play(std::max(0, balance - currentCoins), balance);
    if (panel) panel->SetActive(true);
    panelShown_ = true;
}

void ScoreManager::ShowFigures(const RunFigures& figures) {
    if (Text* t = figures.coins.get()) t->setText(FixedText<16>("+").Append(currentCoins).view());
    if (Text* t = figures.bandits.get()) t->setText(std::to_string(bandits));
    if (Text* t = figures.distance.get()) t->SetPhrase("{0} KM", {DistanceLabel(runKm)});
    if (Text* t = figures.time.get()) t->setText(TimeLabel(playSeconds));
}

// ------------------------------------------------------------------------ x2 COINS

bool ScoreManager::DoubleCoinsOffered() {
    if (!panelShown_ || !won_ || doubled_ || currentCoins <= 0) return false;
    AdsManager* ads = AdsManager::Instance(engine());
    return ads && ads->CheckVideo();
}

void ScoreManager::DoubleCoins() {
    if (!DoubleCoinsOffered()) return;
    AdsManager* ads = AdsManager::Instance(engine());
    // A skipped video pays nothing, and the offer stands for the next one.
    if (ads->ShowAdsReward(kDoubleCoinsReward)) doubleAsked_ = true;
}

bool ScoreManager::PayDoubleCoins() {
    if (!doubleAsked_ || doubled_) return false;
    doubled_ = true;
    const int added = EarnCoins(engine(), currentCoins, CoinSource::Rewarded);
    const int balance = Balance(engine());
    if (Text* t = winFigures.coins.get())
        t->setText(FixedText<16>("+").Append(SaturatingAdd(currentCoins, added)).view());
    if (CoinFlight* flight = winFigures.flight.get())
        flight->Play(balance - added, balance);
    else if (Text* t = totalScoreWin.get())
        t->setText(std::to_string(balance));
    if (GameObject* offer = doubleCoinsButton.get()) offer->SetActive(false);
    return true;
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

// The bot on the screens around the runs: taps, the garage's shopping and the way back from
// the end of a run.
#include <algorithm>

#include "app/autoplay.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_manager.h"
#include "game/core/saved_keys.h"
#include "game/menus/main_menu.h"
#include "game/run/score_manager.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace lf::app {

namespace {
constexpr int kLookFrames = 60;   // a second to take in a screen
constexpr int kBetweenTaps = 12;  // frames from one tap to the next, as a quick finger
constexpr int kFinger = 1;
}  // namespace

GameObject* Autoplay::ShownObject(std::string_view path) const {
    const auto slash = path.find('/');
    GameObject* go = runtime_.Find(path.substr(0, slash));
    if (go && slash != std::string_view::npos) {
        Transform* t = go->transform().Find(path.substr(slash + 1));
        go = t ? &t->gameObject() : nullptr;
    }
    return go && go->activeInHierarchy() ? go : nullptr;
}

bool Autoplay::TapWhenShown(std::string_view path) {
    if (fingerDown_ || tapCooldown_ > 0 || sceneFrames_ < kLookFrames) return false;
    GameObject* target = ShownObject(path);
    auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rect || !rect->laidOut()) return false;
    fingerAt_ = rect->pixelRect().center();
    // A control takes a press once it has been on screen a moment; the bot waits for it, as a
    // player needs to see it first.
    if (UiSystem* ui = runtime_.GetSubsystem<UiSystem>(); ui && !ui->TakesPress(fingerAt_))
        return false;
    runtime_.input().PushPointer({kFinger, PointerInput::Phase::Down, fingerAt_});
    fingerDown_ = true;
    return true;
}

bool Autoplay::LiftFinger() {
    if (!fingerDown_) return false;
    runtime_.input().PushPointer({kFinger, PointerInput::Phase::Up, fingerAt_});
    fingerDown_ = false;
    tapCooldown_ = kBetweenTaps;
    return true;
}

void Autoplay::PlayGarage() {
    if (!Shown(menu_)) return;
    // Back from a run, a video for free coins first, once a visit, when the ad manager has one
    // ready; the very first visit goes straight to the road.
    AdsManager* ads = AdsManager::Instance(runtime_);
    if (runsPlayed_ > 0 && !rewardTried_ && ads && ads->CheckVideo()) {
        if (TapWhenShown("Free Coins")) rewardTried_ = true;
        return;
    }
    if (Shop()) return;
    TapWhenShown("Play");
}

// The next car (the first one not owned) as soon as the balance covers it, confirming the
// purchase; until then the cheaper upgrade step of the car in use, as long as half the next
// car's price stays saved.
bool Autoplay::Shop() {
    MainMenu* menu = Shown(menu_);
    if (!menu || fingerDown_ || tapCooldown_ > 0 || sceneFrames_ < kLookFrames) return false;
    // A car purchase asks for a confirmation: the bot only asks for cars it means to buy.
    if (ShownObject("Car Confirmation")) return TapWhenShown("Car Confirmation/Card/Confirm Car");
    Prefs& prefs = runtime_.prefs();
    auto owned = [&prefs](int car) { return prefs.GetInt(CarKey(car)) == SavedKeys::kYes3; };
    const int balance = prefs.GetInt(StaticParams::TotalCoins);
    const int cars = static_cast<int>(menu->carPrices.size());
    // Busy with a purchase while its button is shown but does not take presses yet.
    auto buy = [this](const char* button) {
        return TapWhenShown(button) || ShownObject(button) != nullptr;
    };
    int next = 0;
    while (next < cars && owned(next)) ++next;
    if (next < cars && balance >= menu->carPrices[static_cast<std::size_t>(next)])
        return buy(menu->carID == next ? "Buy Car" : "Next Car");
    if (!owned(menu->carID)) return buy("Next Car");  // back to a car of its own

    const int reserve = next < cars ? menu->carPrices[static_cast<std::size_t>(next)] / 2 : 0;
    struct Step {
        const char* button;
        int price;
    };
    auto step = [&](const std::string& key, const std::vector<int>& prices, const char* button) {
        const int bought = prefs.GetInt(key);
        const bool more = bought >= 0 && bought < static_cast<int>(prices.size());
        return Step{button, more ? prices[static_cast<std::size_t>(bought)] : -1};
    };
    Step health = step(HealthUpgradeKey(menu->carID), menu->healthPrice, "Health Upgrade Button");
    Step damage = step(DamageUpgradeKey(menu->carID), menu->damagePrice, "Damage Upgrade Button");
    if (health.price < 0 || (damage.price >= 0 && damage.price < health.price))
        std::swap(health, damage);
    if (health.price >= 0 && health.price <= balance - reserve) return buy(health.button);
    return false;
}

void Autoplay::LeaveEndPanel() {
    ScoreManager* score = Shown(score_);
    if (!score || !score->fin || runtime_.time().timeScale() > 0) return;
    const bool won = score->winPanel && score->winPanel->activeInHierarchy();
    const bool lost = score->losePanel && score->losePanel->activeInHierarchy();
    if (!won && !lost) return;
    if (++endFrames_ < kLookFrames) return;
    TapWhenShown(won ? "Win Panel/Card/Exit" : "Lose Panel/Card/Exit");
}

// A run the window paused when it lost the focus goes on once the focus is back; a pause asked
// for otherwise (a test's) stays.
void Autoplay::ResumeFromPause() {
    if (runtime_.backgroundVisits() != backgroundVisits_) {
        backgroundVisits_ = runtime_.backgroundVisits();
        pausedAway_ = true;
    }
    if (!pausedAway_ || runtime_.inBackground() || runtime_.time().timeScale() > 0) return;
    if (TapWhenShown("Pause Panel/Card/Buttons/Resume")) pausedAway_ = false;
}

}  // namespace lf::app

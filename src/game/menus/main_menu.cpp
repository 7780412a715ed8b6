/*
 * Runs the garage menu: browsing and buying cars, buying upgrades, receiving coins and starting
 * the level. Ownership, upgrade steps and the selected car live in the prefs, while carID is the
 * car on show and may be one the player does not own. Actions change the stored state or the coins
 * first and then redraw through ShowBalance, LoadUpgrade or ShowLevel, which read it again. A car
 * is bought in two steps, with pendingCar_ holding the car between BuyCar and ConfirmBuyCar.
 */
#include "game/menus/main_menu.h"

#include "game/ads/ads_manager.h"
#include "game/core/analytics_events.h"
#include "game/core/bandit_params.h"
#include "game/core/coins.h"
#include "game/core/saved_keys.h"
#include "game/menus/price_button_look.h"
#include "game/menus/settings.h"
#include "game/run/score_manager.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/ui.h"

namespace lf {

namespace {

// The level scene's place in the build.
constexpr int kLevelBuildIndex = 2;
constexpr int kDeveloperCoins = 1000000;
// The cost report counts cars 0 to 3, and every upgrade price once per car.
constexpr int kReportedCars = 4;
// The price of a car or a step, in coins ("$" is the coin's sign).
constexpr std::string_view kPrice = "{0} $";
constexpr std::string_view kCompleted = "Completed";

void SetText(const Ref<Text>& text, const std::string& s) {
    if (Text* t = text.get()) t->setText(s);
}

void SetPhrase(const Ref<Text>& text, std::string_view phrase,
               std::initializer_list<TextArg> args = {}) {
    if (Text* t = text.get()) t->SetPhrase(phrase, args);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

void SetShown(const Ref<Slider>& slider, bool shown) {
    if (Slider* s = slider.get()) s->gameObject().SetActive(shown);
}

// An index outside the list gives a price of 0, so callers can ask for a car that has no price
// entry.
int PriceAt(const std::vector<int>& prices, int index) {
    return index >= 0 && index < static_cast<int>(prices.size())
               ? prices[static_cast<std::size_t>(index)]
               : 0;
}

}  // namespace

// What tells the health upgrade from the damage upgrade.
struct MainMenu::UpgradeKind {
    // These are pointers to members, not to objects, so one shared instance serves any menu; the
    // field is picked with this->* where it is used.
    std::string (*key)(int car);
    std::vector<int> MainMenu::*prices;
    Ref<Text> MainMenu::*priceText;
    Ref<Slider> MainMenu::*progress;
    std::string_view event;
};

void MainMenu::Start() {
    PrepareCoinFigures(engine().stats());
    ShowLevel();
    Prefs& prefs = engine().prefs();
    carID = prefs.GetInt(StaticParams::CarID, 0);
    // A stored number that names no car (a corrupt store, a shorter list shipped later) shows
    // the first car rather than indexing past the list.
    if (carID < 0 || carID >= static_cast<int>(carList.size())) carID = 0;
    if (GameObject* stale = engine().Find("LevelMusic(Clone)")) Destroy(*stale);
    // This must come before the calls below: they read the prefs and the balance, and so already
    // show car 0 as owned and the starting coins.
    if (prefs.GetInt(SavedKeys::FirstRun, 0) != SavedKeys::kYes3) {
        WriteFirstRunDefaults();
        ApplyStoredSettings(engine());
    }
    ShowBalance();
    LoadUpgrade();
    SetShown(lockIcon, !Owned(carID));
    // Hides the whole list first, whatever the scene left active, so two cars never stand on show
    // together.
    for (int i = 0; i < static_cast<int>(carList.size()); ++i) ShowCar(i, false);
    ShowCar(carID, true);
    SetPhrase(vehiclePrice, kPrice, {PriceAt(carPrices, carID)});
}

void MainMenu::WriteFirstRunDefaults() {
    Prefs& prefs = engine().prefs();
    prefs.SetInt(CarKey(0), SavedKeys::kYes3);
    prefs.SetInt(SavedKeys::FirstRun, SavedKeys::kYes3);
    prefs.SetFloat(SavedKeys::MaxSteer, 14.0f);
    prefs.SetInt(SavedKeys::Aspect, 0);
    prefs.SetInt(SavedKeys::Music, SavedKeys::kYes3);
    // Effects start on: a new player's first game should not be silent and flat.
    prefs.SetInt(SavedKeys::Effect, SavedKeys::kYes3);
    prefs.SetFloat(SavedKeys::MusicVolume, 1.0f);
    prefs.SetFloat(SavedKeys::TimeScale, 2.0f);
    // FirstRun is already stored above, so a later Start does not give these coins again unless
    // the prefs are cleared.
    Credit(startingScore, CoinSource::Start);
}

void MainMenu::LoadUpgrade() {
    for (const UpgradeKind* kind : {&HealthKind(), &DamageKind()}) {
        const int step = engine().prefs().GetInt(kind->key(carID), 0);
        if (Slider* s = (this->*kind->progress).get()) s->setValue(static_cast<float>(step));
        const std::vector<int>& prices = this->*kind->prices;
        // The step counts what has been bought and is also the index of the next price: with
        // prices 100 and 200, step 1 offers 200 and step 2 shows the completed text.
        if (step >= 0 && step < static_cast<int>(prices.size()))
            SetPhrase(this->*kind->priceText, kPrice, {prices[static_cast<std::size_t>(step)]});
        else
            SetPhrase(this->*kind->priceText, kCompleted);
    }
    RefreshPriceLooks();
}

void MainMenu::UpgradeHealth() {
    Upgrade(HealthKind());
}
void MainMenu::UpgradeDamage() {
    Upgrade(DamageKind());
}

void MainMenu::Upgrade(const UpgradeKind& kind) {
    if (!Owned(carID)) return;
    Prefs& prefs = engine().prefs();
    const std::string key = kind.key(carID);
    const int step = prefs.GetInt(key, 0);
    const std::vector<int>& prices = this->*kind.prices;
    if (step < 0 || step >= static_cast<int>(prices.size())) return;
    const int price = prices[static_cast<std::size_t>(step)];
    // Payment comes before the step is stored, so a failed one leaves the upgrade as it was and
    // opens the shop offer instead.
    if (!SpendCoins(engine(), price, CoinUse::Upgrades)) {
        SetShown(shopOfferWindow, true);
        return;
    }
    prefs.SetInt(key, step + 1);
    // The event carries the step just reached, so the first purchase reports 1.
    engine().analytics().CustomEvent(FormatEventName(kind.event, step + 1));
    if (AudioSource* sound = GetComponent<AudioSource>()) sound->Play();
    ShowBalance();
    LoadUpgrade();
}

void MainMenu::NextCar(bool next) {
    const int count = static_cast<int>(carList.size());
    if (count == 0) return;
    ShowCar(carID, false);
    // Adding count before the modulo keeps the index from going negative: with four cars, going
    // back from 0 gives (0 + 4 - 1) % 4 = 3.
    carID = next ? (carID + 1) % count : (carID + count - 1) % count;
    ShowCar(carID, true);
    if (Owned(carID)) {
        // Only an owned car is stored as the selection, so browsing past locked ones does not
        // change which car Start shows next time.
        engine().prefs().SetInt(StaticParams::CarID, carID);
        SetShown(lockIcon, false);
        ShowOwnedControls(true);
        LoadUpgrade();
    } else {
        SetShown(lockIcon, true);
        ShowOwnedControls(false);
    }
    SetPhrase(vehiclePrice, kPrice, {PriceAt(carPrices, carID)});
    // A locked car skips LoadUpgrade, which would have refreshed the looks, and they depend on
    // carID.
    RefreshPriceLooks();
}

void MainMenu::BuyCar() {
    const int price = PriceAt(carPrices, carID);
    // The balance is only compared here; nothing is spent until ConfirmBuyCar.
    if (Balance() < price) {
        SetShown(shopOfferWindow, true);
        return;
    }
    pendingCar_ = carID;
    const std::size_t car = static_cast<std::size_t>(carID);
    if (Text* t = confirmCarName.get()) {
        if (car < carNames.size())
            t->SetPhraseIn("car name", carNames[car]);
        else
            t->setText({});
    }
    if (Text* t = confirmCarPrice.get()) t->SetPlural("{0} COIN", "{0} COINS", price);
    SetShown(carConfirmation, true);
}

void MainMenu::CancelBuyCar() {
    CloseConfirmation();
}

void MainMenu::CloseConfirmation() {
    pendingCar_ = -1;
    SetShown(carConfirmation, false);
}

// Buys the car the confirmation named, if it is still the one shown and still affordable.
void MainMenu::ConfirmBuyCar() {
    // Copied first because CloseConfirmation sets pendingCar_ to -1. For the same reason a second
    // confirmation finds no car and spends nothing.
    const int car = pendingCar_;
    CloseConfirmation();
    if (car < 0 || car != carID) return;
    const int price = PriceAt(carPrices, carID);
    if (!SpendCoins(engine(), price, CoinUse::Cars)) {
        SetShown(shopOfferWindow, true);
        return;
    }
    Prefs& prefs = engine().prefs();
    // Stored before the redraws below, because Owned reads this key: ShowBalance can then show the
    // buy button as done.
    prefs.SetInt(CarKey(carID), SavedKeys::kYes3);
    prefs.SetInt(StaticParams::CarID, carID);
    SetShown(lockIcon, false);
    ShowOwnedControls(true);
    ShowBalance();
    LoadUpgrade();
}

void MainMenu::Play() {
    StartRoutine(PlayIE());
}

// An interstitial first if one is due; the level loads a second after it has started.
Routine MainMenu::PlayIE() {
    AdsManager* ads = AdsManager::Instance(engine());
    // With no ads manager, or when ShowAds returns false, the level loads without the pause. The
    // wait uses real time, so the game's time scale does not stretch it.
    if (ads && ads->ShowAds()) co_await WaitForSecondsRealtime{1};
    SetShown(loading, true);
    engine().scenes().LoadScene(kLevelBuildIndex);
}

void MainMenu::ShowAds() {
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowAds();
}

void MainMenu::RewardPlayer() {
    Credit(kRewardCoins, CoinSource::Rewarded);
    ShowBalance();
}

void MainMenu::AddCoins(int amount) {
    Credit(amount, CoinSource::Shop);
    // The new balance shows at once; only the closing of the panel waits for the end of the frame.
    ShowBalance();
    StartRoutine(CloseShopIE());
}

void MainMenu::CloseShop() {
    StartRoutine(CloseShopIE());
}

// One frame later, so the press that closes the shop is not taken by what lies beneath it.
Routine MainMenu::CloseShopIE() {
    co_await EndOfFrame{};
    SetShown(shopPanel, false);
}

void MainMenu::GiveMoney() {
    Credit(kDeveloperCoins, CoinSource::Developer);
    ShowBalance();
}

void MainMenu::ResetLevels() {
    // This clears everything in the prefs, not just the level: owned cars, upgrade steps, settings
    // and the first-run mark go too, so the next Start writes the defaults and credits the
    // starting coins again.
    engine().prefs().DeleteAll();
    ShowBalance();
    ShowLevel();
    LoadUpgrade();
}

void MainMenu::FreeRide() {
    // Levels are stored from 0, so the count is one past the last of them: with 10 levels the last
    // is 9, and 10 is stored here.
    engine().prefs().SetInt(StaticParams::CurrentLevel,
                            BanditParams::Instante(engine()).levelCount());
    ShowLevel();
}

void MainMenu::NewGame() {
    engine().prefs().SetInt(StaticParams::CurrentLevel, 0);
}

void MainMenu::Denga() {
    // Sums the car prices and then each upgrade step once per car. With 100 and 200 in both lists,
    // the steps add 4 * (100 + 100) + 4 * (200 + 200) = 2400.
    long long sum = 0;
    for (int car = 0; car < kReportedCars; ++car) sum += PriceAt(carPrices, car);
    // The damage list is read at the health list's indices; a shorter one adds nothing there.
    for (int k = 0; k < static_cast<int>(healthPrice.size()); ++k)
        sum += static_cast<long long>(kReportedCars) *
               (PriceAt(healthPrice, k) + PriceAt(damagePrice, k));
    engine().log().Info("garage: cars and upgrades cost " + std::to_string(sum) + " coins");
}

void MainMenu::KeepRecording() {
    if (const auto where = engine().app().KeepRecording())
        engine().log().Info("garage: this run's recording so far is kept in " + *where);
    else
        engine().log().Info("garage: this run is not being recorded");
}

void MainMenu::ShowCar(int car, bool shown) {
    // The check also covers an empty list, where Start leaves carID at 0 although no such car
    // exists.
    if (car < 0 || car >= static_cast<int>(carList.size())) return;
    SetShown(carList[static_cast<std::size_t>(car)], shown);
}

void MainMenu::ShowOwnedControls(bool owned) {
    SetShown(healthProgress, owned);
    SetShown(damageProgress, owned);
}

void MainMenu::ShowBalance() {
    SetText(totalCoins, std::to_string(Balance()));
    // Whether a price is affordable depends on the balance, so the buttons are refreshed whenever
    // the balance is shown.
    RefreshPriceLooks();
}

void MainMenu::RefreshPriceLooks() {
    using State = PriceButtonLook::State;
    const int balance = Balance();
    auto look = [balance](const Ref<PriceButtonLook>& button, const std::vector<int>& prices,
                          int step) {
        PriceButtonLook* l = button.get();
        if (!l) return;
        // A step past the last price means nothing is left to buy. The buy button passes -1 for an
        // owned car to get the same look.
        if (step < 0 || step >= static_cast<int>(prices.size())) return l->Show(State::Done);
        l->Show(balance >= prices[static_cast<std::size_t>(step)] ? State::Affordable
                                                                  : State::Short);
    };
    Prefs& prefs = engine().prefs();
    look(healthLook, healthPrice, prefs.GetInt(HealthUpgradeKey(carID), 0));
    look(damageLook, damagePrice, prefs.GetInt(DamageUpgradeKey(carID), 0));
    look(buyLook, carPrices, Owned(carID) ? -1 : carID);
}

void MainMenu::ShowLevel() {
    const BanditParams& params = BanditParams::Instante(engine());
    Prefs& prefs = engine().prefs();
    // Free ride has no level number, so the best distance takes its place. Otherwise the stored
    // level, counted from 0, shows from 1: a stored 4 reads LEVEL 5.
    if (params.IsFreeRide(prefs))
        SetPhrase(levelText, "BEST: {0}",
                  {FormatFixed2(prefs.GetFloat(StaticParams::BestKM, 0.0f))});
    else
        SetPhrase(levelText, "LEVEL {0}", {params.StoredLevel(prefs) + 1});
}

void MainMenu::Credit(int amount, CoinSource source) {
    // The total on screen is not touched here, so callers must follow with ShowBalance.
    EarnCoins(engine(), amount, source);
}

bool MainMenu::Owned(int car) {
    // A car with nothing stored, or with a value other than kYes3, counts as not owned.
    return engine().prefs().GetInt(CarKey(car), 0) == SavedKeys::kYes3;
}

int MainMenu::Balance() {
    // The lf:: is needed, since inside the class a plain Balance names this member and hides the
    // free function.
    return lf::Balance(engine());
}

const MainMenu::UpgradeKind& MainMenu::HealthKind() {
    // Built on the first call and kept for the rest of the program, so LoadUpgrade can hold its
    // address.
    static const UpgradeKind kind{&HealthUpgradeKey, &MainMenu::healthPrice,
                                  &MainMenu::healthPriceText, &MainMenu::healthProgress,
                                  AnalyticsEvents::HealthUpgrade};
    return kind;
}

const MainMenu::UpgradeKind& MainMenu::DamageKind() {
    static const UpgradeKind kind{&DamageUpgradeKey, &MainMenu::damagePrice,
                                  &MainMenu::damagePriceText, &MainMenu::damageProgress,
                                  AnalyticsEvents::DamageUpgrade};
    return kind;
}

}  // namespace lf

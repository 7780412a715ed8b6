#pragma once
// The garage's interface component: shows one car of the list at a time with its lock and
// price or its upgrade steps, the coin balance and the level about to be played; sells cars
// (after a confirmation naming the car and its price) and health and damage steps; dims what
// the balance does not cover; credits coins; writes the first-run defaults; starts a run.
//
// Everything but the shown car number is read from the preference store when it is needed, so
// the garage shows the same state after every return from a level.

#include <string>
#include <vector>

#include "game/core/coins.h"
#include "platform/object.h"

namespace lf {

class AudioSource;
class PriceButtonLook;
class Slider;
class Text;

class MainMenu : public Component {
  public:
    Ref<Slider> healthProgress;
    Ref<Slider> damageProgress;
    Ref<Text> totalCoins;
    Ref<Text> vehiclePrice;
    std::vector<int> healthPrice;
    std::vector<int> damagePrice;
    Ref<Text> healthPriceText;
    Ref<Text> damagePriceText;
    std::vector<Ref<GameObject>> carList;
    std::vector<int> carPrices;
    Ref<GameObject> lockIcon;
    Ref<GameObject> shopOfferWindow;
    Ref<GameObject> loading;
    Ref<GameObject> shopPanel;
    Ref<Text> levelText;
    int carID = 0;
    int startingScore = 0;
    // ---- the car purchase's confirmation and the buttons that spend coins ----
    std::vector<std::string> carNames;  // by car number, as the confirmation names them
    Ref<GameObject> carConfirmation;
    Ref<Text> confirmCarName;
    Ref<Text> confirmCarPrice;
    Ref<PriceButtonLook> buyLook;
    Ref<PriceButtonLook> healthLook;
    Ref<PriceButtonLook> damageLook;

    void Start() override;

    // ---- button actions
    void NextCar(bool next);
    // Asks to confirm the purchase of the shown car, or shows the offer of coins when the
    // balance is short.
    void BuyCar();
    // The confirmation's buttons: buys the car it named, or changes nothing.
    void ConfirmBuyCar();
    void CancelBuyCar();
    // The car awaiting confirmation, -1 when none.
    int pendingCar() const { return pendingCar_; }
    void UpgradeHealth();
    void UpgradeDamage();
    void Play();
    // Asks the ad manager, when there is one, for an interstitial.
    void ShowAds();
    void AddCoins(int amount);
    void CloseShop();
    // Called when a rewarded video has been watched to the end.
    void RewardPlayer();
    // ---- developer actions
    void GiveMoney();
    void ResetLevels();
    void FreeRide();
    void NewGame();
    void Denga();
    // Keeps this run's recording so far in the data folder, and says where in the log.
    void KeepRecording();

    void LoadUpgrade();

    // The garage's own level texts: "LEVEL {0}" and "BEST: {0:##.00}".
    static std::string LevelLabel(int storedLevel);
    static std::string BestLabel(float bestKm);
    // The confirmation's price line, "{0} COINS".
    static std::string CoinsLabel(int coins);

  private:
    struct UpgradeKind;
    static const UpgradeKind& HealthKind();
    static const UpgradeKind& DamageKind();
    void Upgrade(const UpgradeKind& kind);
    void ShowCar(int car, bool shown);
    void ShowOwnedControls(bool owned);
    void ShowBalance();
    // Dims the buttons whose price the balance does not cover.
    void RefreshPriceLooks();
    void CloseConfirmation();
    void ShowLevel();
    void WriteFirstRunDefaults();
    // Adds to the stored balance; the sum stops at the largest int instead of wrapping round.
    void Credit(int amount, CoinSource source);
    bool Owned(int car);
    int Balance();
    Routine PlayIE();
    Routine CloseShopIE();

    std::string scratch_;  // reused for the texts shown
    int pendingCar_ = -1;
};

}  // namespace lf

/*
 * Brings stored values that lie outside their meaning back inside it. ClampSavedProgress takes the
 * limits from the tuning asset and the garage's price lists and hands each key to one Clamp, which
 * shares a single count over the whole pass. A check leaves a missing or fitting value alone;
 * otherwise it logs the replacement through Fix and then stores it.
 */
#include "game/core/saved_progress.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "game/core/bandit_params.h"
#include "game/core/garage_values.h"
#include "game/core/saved_keys.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace lf {

namespace {

class Clamp {
  public:
    explicit Clamp(Engine& engine) : prefs_(engine.prefs()), log_(engine.log()) {}

    // An int key that is there, kept between least and most.
    void Int(std::string_view key, int least, int most) {
        // A missing key stays missing, so a reader's own default for it still applies.
        if (!prefs_.HasKey(key)) return;
        const int stored = prefs_.GetInt(key, 0);
        if (stored >= least && stored <= most) return;
        const int value = stored < least ? least : most;
        Fix(key, std::to_string(stored), std::to_string(least) + " to " + std::to_string(most),
            std::to_string(value));
        prefs_.SetInt(key, value);
    }

    // A float key that is there, kept between least and most; NaN reads as `otherwise`.
    void Float(std::string_view key, float least, float most, float otherwise) {
        if (!prefs_.HasKey(key)) return;
        const float stored = prefs_.GetFloat(key, 0);
        // NaN fails both comparisons and so goes on to be replaced.
        if (stored >= least && stored <= most) return;
        // NaN is tested first: it is not below least, so the plain choice would turn it into most.
        const float value = std::isnan(stored) ? otherwise : stored < least ? least : most;
        Fix(key, Number(stored), Number(least) + " to " + Number(most), Number(value));
        prefs_.SetFloat(key, value);
    }

    // The selected car, which must be a car of the list the player owns.
    void Car(int cars) {
        if (!prefs_.HasKey(StaticParams::CarID)) return;
        const int stored = prefs_.GetInt(StaticParams::CarID, 0);
        const bool known = stored >= 0 && stored < cars;
        // Car 0 needs no ownership key. Any other car counts as owned only when its key holds 3: a
        // stored 2 with "Car2" at 1 goes back to car 0.
        if (known && (stored == 0 || prefs_.GetInt(CarKey(stored), 0) == SavedKeys::kYes3)) return;
        Fix(StaticParams::CarID, std::to_string(stored),
            known ? "a car owned" : "0 to " + std::to_string(cars - 1), "0");
        prefs_.SetInt(StaticParams::CarID, 0);
    }

    int fixed() const { return fixed_; }

  private:
    static std::string Number(float v) {
        return std::isnan(v) ? "NaN" : std::isinf(v) ? (v > 0 ? "inf" : "-inf") : FormatFixed2(v);
    }

    // Only counts and logs; the caller writes the value itself, since the store has a setter per
    // type.
    void Fix(std::string_view key, const std::string& stored, const std::string& meaning,
             const std::string& value) {
        ++fixed_;
        log_.Warning("Saved \"" + std::string(key) + "\" holds " + stored + ", outside " + meaning +
                     "; it reads as " + value);
    }

    Prefs& prefs_;
    Log& log_;
    int fixed_ = 0;
};

}  // namespace

int ClampSavedProgress(Engine& engine, int playerCarCount) {
    const BanditParams& params = BanditParams::Instante(engine);
    const GarageValues* garage = GarageValues::Instance(engine);
    // Without the garage's values the step limits are unknown, so nothing is changed, not even the
    // coins.
    if (!garage) return 0;
    constexpr int kMostInt = std::numeric_limits<int>::max();
    Clamp clamp(engine);
    clamp.Int(StaticParams::TotalCoins, 0, kMostInt);
    // The row count itself is FREE RIDE.
    clamp.Int(StaticParams::CurrentLevel, 0, params.levelCount());
    for (int car = 0; car < playerCarCount; ++car) {
        // A step counts the upgrades bought, so the list's size is itself allowed: five prices
        // give steps 0 to 5.
        clamp.Int(HealthUpgradeKey(car), 0, static_cast<int>(garage->healthPrice.size()));
        clamp.Int(DamageUpgradeKey(car), 0, static_cast<int>(garage->damagePrice.size()));
    }
    clamp.Car(playerCarCount);
    // An infinite record becomes the largest float, while a negative one or NaN becomes 0.
    clamp.Float(StaticParams::BestKM, 0, std::numeric_limits<float>::max(), 0);
    clamp.Float(SavedKeys::MusicVolume, 0, 1, 1);
    return clamp.fixed();
}

}  // namespace lf

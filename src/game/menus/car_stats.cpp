/*
 * Polls the menu's carID after the frame's updates and redraws the car's name and stat bars when
 * it changes. Each component remembers what it last drew and returns early while that still holds.
 * For the bars, the owned upgrade steps come from the prefs, become health and damage figures, and
 * are divided by the last car's figures at full upgrades.
 */
#include "game/menus/car_stats.h"

#include <algorithm>

#include "game/core/bandit_params.h"
#include "game/core/garage_values.h"
#include "game/core/saved_keys.h"
#include "game/menus/main_menu.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace lf {

namespace {
void SetShare(const Ref<Slider>& bar, float share) {
    if (Slider* s = bar.get())
        s->setNormalizedValue(std::clamp(share, CarStats::kLeastShown, 1.0f));
}
}  // namespace

void ShownCarName::LateUpdate() {
    MainMenu* m = menu.get();
    if (!m || m->carID == shown_ || !text) return;
    // Remembered before the range check, so a car without a name is tried once and the text stays
    // as it was.
    shown_ = m->carID;
    if (shown_ >= 0 && shown_ < static_cast<int>(names.size()))
        text->SetPhraseIn("car name", names[static_cast<std::size_t>(shown_)]);
}

void CarStats::LateUpdate() {
    MainMenu* m = menu.get();
    if (!m || drives.empty()) return;
    const BanditParams& params = BanditParams::Instante(engine());
    const GarageValues* garage = GarageValues::Instance(engine());
    Prefs& prefs = engine().prefs();
    const bool owned = prefs.GetInt(CarKey(m->carID), 0) == SavedKeys::kYes3;
    const int healthStep = owned ? prefs.GetInt(HealthUpgradeKey(m->carID), 0) : 0;
    const int damageStep = owned ? prefs.GetInt(DamageUpgradeKey(m->carID), 0) : 0;
    if (m->carID == car_ && healthStep == healthStep_ && damageStep == damageStep_) return;
    car_ = m->carID;
    healthStep_ = healthStep;
    damageStep_ = damageStep;
    const int lastCar = static_cast<int>(drives.size()) - 1;
    // With four entries, car 5 would take the drive shares of entry 3.
    const Drive drive = drives[static_cast<std::size_t>(std::clamp(car_, 0, lastCar))];
    SetShare(speed, drive.speed);
    SetShare(handling, drive.handling);
    const int hp = CarHealth(params, garage, car_, healthStep);
    const int dmg = CarDamage(params, garage, car_, damageStep);
    // The length of a price list is the step reached once everything is bought: five prices give
    // steps 0 to 5.
    const int topHp = CarHealth(params, garage, lastCar, static_cast<int>(m->healthPrice.size()));
    const int topDmg = CarDamage(params, garage, lastCar, static_cast<int>(m->damagePrice.size()));
    SetShare(health, topHp > 0 ? float(hp) / float(topHp) : 0);
    SetShare(damage, topDmg > 0 ? float(dmg) / float(topDmg) : 0);
    if (Text* t = healthValue.get()) t->setText(std::to_string(std::max(hp, 0)));
    if (Text* t = damageValue.get()) t->setText(std::to_string(std::max(dmg, 0)));
}

}  // namespace lf

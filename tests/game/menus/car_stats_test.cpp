// The garage's readout of the car on the turntable: its name and its stats bars, which follow
// the car shown, its upgrades and whether it is owned.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/garage_values.h"
#include "game/core/saved_keys.h"
#include "game/menus/car_stats.h"
#include "game/menus/main_menu.h"
#include "game/support/game_test.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace lf {
namespace {

// Three cars, each stronger than the one before it; six steps of each upgrade on sale. With the
// test's tables (health 100 to 160, damage 20 to 32) the strongest is car 2 with every step:
// health 100 + 160 and damage 10 + 32.
class CarStatsTest : public test::GameTest {
  protected:
    void Build() {
        UseParams();
        auto garage = std::make_shared<GarageValues>();
        garage->baseHealth = {0, 50, 100};
        garage->baseDamage = {0, 5, 10};
        rt().resources().Register<GarageValues>(GarageValues::kAssetName, garage);
        Scene([this](Engine& e) {
            menu_ = &e.CreateObject("Garage").AddComponent<MainMenu>();
            GameObject& panel = e.CreateObject("Car Stats");
            stats_ = &panel.AddComponent<CarStats>();
            stats_->menu = *menu_;
            stats_->drives = {{0.5f, 0.01f}, {0.9f, 1.4f}, {1, 0.7f}};
            for (Ref<Slider>* bar :
                 {&stats_->speed, &stats_->handling, &stats_->health, &stats_->damage})
                *bar = e.CreateObject("Bar", &panel.transform()).AddComponent<Slider>();
            stats_->healthValue = e.CreateObject("Health", &panel.transform()).AddComponent<Text>();
            stats_->damageValue = e.CreateObject("Damage", &panel.transform()).AddComponent<Text>();
            GameObject& name = e.CreateObject("Car Name");
            name_ = &name.AddComponent<ShownCarName>();
            name_->menu = *menu_;
            name_->text = name.AddComponent<Text>();
            name_->names = {"SPRINTER", "BRUISER", "TITAN"};
        });
        Frames(1);
        menu_->healthPrice.assign(6, 100);
        menu_->damagePrice.assign(6, 100);
    }
    void Own(int car, int healthSteps, int damageSteps) {
        prefs.SetInt(CarKey(car), 3);
        prefs.SetInt(HealthUpgradeKey(car), healthSteps);
        prefs.SetInt(DamageUpgradeKey(car), damageSteps);
    }
    void Show(int car) {
        menu_->carID = car;
        Frames(1);
    }

    MainMenu* menu_ = nullptr;
    CarStats* stats_ = nullptr;
    ShownCarName* name_ = nullptr;
};

TEST_F(CarStatsTest, BarsAreSharesOfTheStrongestCarWithEveryStepAndFollowTheCarShown) {
    Build();
    Own(0, 2, 1);
    prefs.SetInt(HealthUpgradeKey(1), 4);  // steps stored for a car not owned count for nothing
    prefs.SetInt(DamageUpgradeKey(1), 4);
    Own(2, 6, 6);
    struct Case {
        int car;
        const char* health;
        const char* damage;
        float healthShare, damageShare, speed, handling;
        const char* name;
    };
    const Case cases[] = {
        {0, "120", "22", 120.0f / 260, 22.0f / 42, 0.5f, CarStats::kLeastShown, "SPRINTER"},
        {1, "150", "25", 150.0f / 260, 25.0f / 42, 0.9f, 1, "BRUISER"},
        {2, "260", "42", 1, 1, 1, 0.7f, "TITAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        Show(c.car);
        EXPECT_EQ(stats_->healthValue->text, c.health);
        EXPECT_EQ(stats_->damageValue->text, c.damage);
        EXPECT_NEAR(stats_->health->normalizedValue(), c.healthShare, 1e-5f);
        EXPECT_NEAR(stats_->damage->normalizedValue(), c.damageShare, 1e-5f);
        EXPECT_NEAR(stats_->speed->normalizedValue(), c.speed, 1e-5f);
        EXPECT_NEAR(stats_->handling->normalizedValue(), c.handling, 1e-5f);
        EXPECT_EQ(name_->text->text, c.name);
    }
    // A step bought shows on the next frame, without another car shown in between.
    Show(0);
    prefs.SetInt(HealthUpgradeKey(0), 3);
    Frames(1);
    EXPECT_EQ(stats_->healthValue->text, "130");
    // A car number past the list keeps the name shown and reads the last car's drive.
    Show(7);
    EXPECT_EQ(name_->text->text, "SPRINTER");
    EXPECT_NEAR(stats_->speed->normalizedValue(), 1, 1e-5f);
}

}  // namespace
}  // namespace lf

#pragma once
// The garage's view of the car on the turntable: its name, and its stats as bars. Speed and
// handling come from how the car drives (shares of a full bar, given by the scene); health and
// gun damage are what a run would start with, with the upgrades owned (a car not owned shows
// what it brings). The bars of health and damage are shares of the strongest car, the last one,
// with every step bought, so a car's place among the others reads at a glance. Both follow
// MainMenu's carID and redraw only when the car or its steps change.

#include <string>
#include <vector>

#include "platform/object.h"

namespace lf {

class MainMenu;
class Slider;
class Text;

class ShownCarName : public Component {
  public:
    Ref<MainMenu> menu;
    Ref<Text> text;
    std::vector<std::string> names;  // by car number, set in the phrase "car name"

    void LateUpdate() override;

  private:
    int shown_ = -1;
};

class CarStats : public Component {
  public:
    // How a car drives, as shares of a full bar.
    struct Drive {
        float speed = 0;
        float handling = 0;
    };
    Ref<MainMenu> menu;
    Ref<Slider> speed, handling, health, damage;
    Ref<Text> healthValue, damageValue;
    std::vector<Drive> drives;  // by car number; the last car is the strongest

    // A bar never looks empty: the weakest share still shows a sliver.
    static constexpr float kLeastShown = 0.04f;

    void LateUpdate() override;

  private:
    int car_ = -1;
    int healthStep_ = -1;
    int damageStep_ = -1;
};

}  // namespace lf

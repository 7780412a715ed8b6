#pragma once
// The boss's arrival: as the spawner raises a boss, a warning banner blinks over the road and a
// klaxon sounds, while the truck is still coming out of the haze.

#include "platform/object.h"

namespace lf {

class AudioSource;

class BossAlarm : public Component {
  public:
    Ref<GameObject> banner;  // built hidden
    Ref<AudioSource> klaxon;
    float seconds = 2.6f;  // real time the banner shows
    float blinkHz = 3;

    void Update() override;

    bool showing() const { return left_ > 0; }

  private:
    bool bossWas_ = false;
    float left_ = 0;
};

}  // namespace lf

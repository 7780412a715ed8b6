#pragma once
// Counts a level's play towards the ad manager's delay between interstitials: real time while
// the run is not paused (time scale above 0), capped per frame as game time is, so a stall or a
// phone in a pocket does not count as minutes of play. It sits in the level scene; the garage,
// a paused run and an end panel count nothing.

#include "platform/object.h"

namespace lf {

class AdsPlayClock : public Component {
  public:
    void Update() override;
};

}  // namespace lf

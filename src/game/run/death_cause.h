#pragma once
// What wrecked the player's car, said as the loss panel says it: one whole phrase per cause.

#include <string_view>

#include "game/run/front_crash.h"

namespace lf {

std::string_view DeathCauseText(FrontCrash::DeathFrom cause);

}  // namespace lf

#pragma once
// Whole runs for scenario tests: the bot plays the level on the headless harness.

#include "game/core/bandit_params.h"
#include "support/headless_game.h"

namespace lf::test {

// The bot plays; the log keeps Info and above.
inline HeadlessOptions BotRun() {
    HeadlessOptions o;
    o.autoplay = true;
    o.logLevel = LogLevel::Info;
    return o;
}

// The first row of the tuning data played on `map`, -1 when none is.
inline int FirstLevelOn(const BanditParams& params, BanditParams::Maps map) {
    for (int i = 0; i < params.levelCount(); ++i)
        if (params.Level(i).map == map) return i;
    return -1;
}

}  // namespace lf::test

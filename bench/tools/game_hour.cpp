// lanefire_game_hour: the bot's whole game from a fresh install, an hour of it per seed, as the
// player's journey: for each level how often the bot started it and when first, with which car
// and upgrades; every interstitial with the wins before it and the play since the one before;
// and where the coins came from. One table per seed on standard output, then one line over all
// seeds.
//
//   lanefire_game_hour [SEED...]        default: seeds 1 to 5

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/game_hour.h"

namespace {

using namespace lf;

void Print(std::uint64_t seed, const test::HourResult& r) {
    std::printf("seed %llu: %d levels won, %d FREE RIDE starts, balance %d\n",
                static_cast<unsigned long long>(seed), r.levelsWon, r.freeRideStarts, r.balance);
    std::printf("  level  starts  wins  first (min)  garage at the first start\n");
    for (std::size_t i = 0; i < r.levels.size(); ++i) {
        const test::HourLevel& l = r.levels[i];
        if (l.starts == 0) {
            std::printf("  %5zu  not reached\n", i + 1);
            continue;
        }
        std::printf("  %5zu  %6d  %4d  %11.1f  %s\n", i + 1, l.starts, l.wins, l.firstStartMinute,
                    l.garage.Describe().c_str());
    }
    std::printf("  %zu interstitials:", r.interstitials.size());
    for (const test::Interstitial& ad : r.interstitials)
        std::printf(" [%.1f min, %d won, %.0f s play, %s%s]", ad.minute, ad.levelsWon,
                    ad.playSeconds, ad.scene.c_str(), ad.beforePanel ? ", before the panel" : "");
    std::printf(
        "\n  %d rewarded videos; earned: start %.0f, play %.0f, rewarded %.0f, shop %.0f, "
        "developer %.0f (play %.0f%%); spent %.0f\n",
        r.rewardedVideos, r.earned[0], r.earned[1], r.earned[2], r.earned[3], r.earned[4],
        100 * r.PlayShare(), r.spent);
    if (r.freeRideMinute >= 0)
        std::printf(
            "  FREE RIDE from minute %.1f; until then play %.0f, rewarded %.0f (play %.0f%%)\n",
            r.freeRideMinute, r.earnedBeforeFreeRide[1], r.earnedBeforeFreeRide[2],
            100 * test::HourResult::Share(r.earnedBeforeFreeRide));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint64_t> seeds;
    for (int a = 1; a < argc; ++a) seeds.push_back(std::strtoull(argv[a], nullptr, 10));
    if (seeds.empty()) seeds = {1, 2, 3, 4, 5};
    double play = 0, total = 0;
    int most = 0, fewestWins = 1 << 30, ads = 0, adsBeforeSecondWin = 0;
    double closest = 1e9;
    for (std::uint64_t seed : seeds) {
        const test::HourResult r = test::PlayGameHour(seed);
        Print(seed, r);
        std::fflush(stdout);
        play += r.earned[1];
        total += r.EarnedTotal();
        most = std::max(most, r.MostStarts());
        fewestWins = std::min(fewestWins, r.levelsWon);
        ads = std::max(ads, static_cast<int>(r.interstitials.size()));
        for (std::size_t i = 0; i < r.interstitials.size(); ++i) {
            if (r.interstitials[i].levelsWon < 2) ++adsBeforeSecondWin;
            if (i > 0) closest = std::min(closest, r.interstitials[i].playSeconds);
        }
    }
    std::printf(
        "all seeds: play %.0f%% of the coins earned, at most %d starts of a level, at "
        "least %d levels won, at most %d interstitials, %d before the second win, at "
        "least %.0f s of play between two\n",
        total > 0 ? 100 * play / total : 0.0, most, fewestWins, ads, adsBeforeSecondWin, closest);
    return 0;
}

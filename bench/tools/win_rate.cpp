// lanefire_win_rate: the bot's first run of a level, seed after seed: won or lost, and how.
// For each level given (0-based rows of the shipped table) it plays seeds 1..SEEDS headless,
// each from a fresh store, until that first run has ended (or the frame limit), and prints one
// line per level with the wins, the losses by cause and the runs still going.
//
// The bot drives the first car without upgrades, unless told otherwise: with --hour-garage it
// drives the car with the upgrades it owned when it first started that level in its whole-game
// hour on the same seed (or, for a level that hour never reached, the garage of the last level
// it did); with --garage CAR,HEALTH,DAMAGE that car (owned) with those steps bought.
//
//   lanefire_win_rate [--hour-garage | --garage C,H,D] SEEDS LEVEL...
//   for instance: lanefire_win_rate 20 2 9 14

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/run/score_manager.h"
#include "platform/stats.h"
#include "support/game_hour.h"
#include "support/headless_game.h"

namespace {

using namespace lf;

constexpr int kMaxFrames = 60 * 60 * 8;  // eight minutes of real time per run

// "win", "running", or the loss's death event.
std::string FirstRun(int level, std::uint64_t seed, const std::optional<test::Garage>& garage) {
    test::HeadlessOptions o;
    o.autoplay = true;
    o.logLevel = LogLevel::Warning;
    test::HeadlessGame<> run(seed, o);
    run.prefs.SetInt("CurrentLevel", level);
    if (garage) garage->Write(run.prefs);
    if (!run.rt().StartScene("Level")) return "no level scene";
    ScoreManager* score = run.rt().FindObjectOfType<ScoreManager>();
    for (int i = 0; i < kMaxFrames && !score->fin; ++i) run.Frames();
    if (!score->fin) return "running";
    const auto* outcome = std::get_if<std::string>(run.rt().stats().Find("outcome"));
    if (outcome && *outcome == "win") return "win";
    const auto* death = std::get_if<std::string>(run.rt().stats().Find("death"));
    return death && !death->empty() ? *death : "loss";
}

// The garage of the hour at its first start of `level`, or of the last level it reached.
test::Garage GarageFor(const test::HourResult& hour, int level, bool* reached) {
    test::Garage g;
    *reached = false;
    for (int i = 0; i <= level && i < static_cast<int>(hour.levels.size()); ++i) {
        const test::HourLevel& l = hour.levels[static_cast<std::size_t>(i)];
        if (l.starts == 0) continue;
        g = l.garage;
        *reached = i == level;
    }
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    int a = 1;
    const bool hourGarage = argc > 1 && std::strcmp(argv[1], "--hour-garage") == 0;
    std::optional<test::Garage> chosen;
    if (hourGarage) {
        ++a;
    } else if (argc > 2 && std::strcmp(argv[1], "--garage") == 0) {
        int car = 0, health = 0, damage = 0;
        if (std::sscanf(argv[2], "%d,%d,%d", &car, &health, &damage) != 3 || car < 0 ||
            car >= static_cast<int>(content::kPlayerCars.size())) {
            std::fprintf(stderr, "lanefire_win_rate: --garage takes CAR,HEALTH,DAMAGE\n");
            return 2;
        }
        test::Garage g;
        g.car = car;
        g.owned[0] = g.owned[static_cast<std::size_t>(car)] = 3;
        g.health[static_cast<std::size_t>(car)] = health;
        g.damage[static_cast<std::size_t>(car)] = damage;
        chosen = g;
        a += 2;
    }
    if (argc - a < 2) {
        std::fprintf(stderr,
                     "usage: lanefire_win_rate [--hour-garage | --garage C,H,D] SEEDS LEVEL...\n");
        return 2;
    }
    const int seeds = std::atoi(argv[a++]);
    std::vector<test::HourResult> hours;
    if (hourGarage)
        for (int seed = 1; seed <= seeds; ++seed) {
            hours.push_back(test::PlayGameHour(static_cast<std::uint64_t>(seed)));
            std::fprintf(stderr, "hour of seed %d played\n", seed);
        }
    for (; a < argc; ++a) {
        const int level = std::atoi(argv[a]);
        std::map<std::string, int> results;
        int unreached = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            std::optional<test::Garage> garage = chosen;
            if (hourGarage) {
                bool reached = false;
                garage = GarageFor(hours[static_cast<std::size_t>(seed - 1)], level, &reached);
                unreached += !reached;
            }
            const std::string r = FirstRun(level, static_cast<std::uint64_t>(seed), garage);
            ++results[r];
            std::fprintf(stderr, "level %d seed %d%s: %s\n", level, seed,
                         garage ? (" (" + garage->Describe() + ")").c_str() : "", r.c_str());
        }
        std::printf("level %d (shown as %d): %d of %d won;", level, level + 1, results["win"],
                    seeds);
        for (const auto& [what, n] : results)
            if (what != "win") std::printf(" %s %d;", what.c_str(), n);
        if (unreached > 0) std::printf(" (%d hours never reached it)", unreached);
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

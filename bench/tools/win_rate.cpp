// lanefire_win_rate: the bot's first run of a level, seed after seed: won or lost, and how.
// For each level given (0-based rows of the shipped table) it plays seeds 1..SEEDS headless,
// each from a fresh store, until that first run has ended (or the frame limit), and prints one
// line per level with the wins, the losses by cause and the runs still going.
//
//   lanefire_win_rate SEEDS LEVEL...        for instance: lanefire_win_rate 20 2 9 14

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "game/run/score_manager.h"
#include "platform/stats.h"
#include "support/headless_game.h"

namespace {

using namespace lf;

constexpr int kMaxFrames = 60 * 60 * 8;  // eight minutes of real time per run

// "win", "running", or the loss's death event.
std::string FirstRun(int level, std::uint64_t seed) {
    test::HeadlessOptions o;
    o.autoplay = true;
    o.logLevel = LogLevel::Warning;
    test::HeadlessGame<> run(seed, o);
    run.prefs.SetInt("CurrentLevel", level);
    if (!run.rt().StartScene("Level")) return "no level scene";
    ScoreManager* score = run.rt().FindObjectOfType<ScoreManager>();
    for (int i = 0; i < kMaxFrames && !score->fin; ++i) run.Frames();
    if (!score->fin) return "running";
    const auto* outcome = std::get_if<std::string>(run.rt().stats().Find("outcome"));
    if (outcome && *outcome == "win") return "win";
    const auto* death = std::get_if<std::string>(run.rt().stats().Find("death"));
    return death && !death->empty() ? *death : "loss";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lanefire_win_rate SEEDS LEVEL...\n");
        return 2;
    }
    const int seeds = std::atoi(argv[1]);
    for (int a = 2; a < argc; ++a) {
        const int level = std::atoi(argv[a]);
        std::map<std::string, int> results;
        for (int seed = 1; seed <= seeds; ++seed) {
            const std::string r = FirstRun(level, static_cast<std::uint64_t>(seed));
            ++results[r];
            std::fprintf(stderr, "level %d seed %d: %s\n", level, seed, r.c_str());
        }
        std::printf("level %d (shown as %d): %d of %d won;", level, level + 1, results["win"],
                    seeds);
        for (const auto& [what, n] : results)
            if (what != "win") std::printf(" %s %d;", what.c_str(), n);
        std::printf("\n");
    }
    return 0;
}

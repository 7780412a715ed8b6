// lanefire_long_run: long headless autoplay runs on every map, to show that nothing grows with
// the length of a run. For each map it plays the first level of that map for the given time
// (frames of 1/60 s, as fast as the machine allows) and reports the resident memory at the
// start, the middle and the end, the cost of a frame over the first and the last ten minutes
// (in processor time of the thread, so that other work on the machine does not count), and the
// largest size each pool reached. A run that ends (won, or the car wrecked) starts again on
// the same level, so that the whole time is spent on the map.
//
//   lanefire_long_run [MINUTES] [SEED]      default: 60 minutes, seed 1
//
// One JSON line per map goes to standard output; progress goes to standard error.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/bandit_params.h"
#include "game/world/level_manager.h"
#include "platform/stats.h"
#include "support/headless_game.h"

namespace {

using namespace lf;

constexpr int kFramesPerMinute = 3600;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int FirstRowOf(const BanditParams& p, BanditParams::Maps map) {
    for (int i = 0; i < p.levelCount(); ++i)
        if (p.Level(i).map == map) return i;
    return -1;
}

nlohmann::ordered_json RunMap(BanditParams::Maps map, int minutes, std::uint64_t seed) {
    test::HeadlessOptions options;
    options.autoplay = true;
    options.logLevel = LogLevel::Warning;
    test::HeadlessGame<> game(seed, options);
    const BanditParams& params = BanditParams::Instante(game.engine());
    const int row = FirstRowOf(params, map);
    game.prefs.SetInt("CurrentLevel", row);
    game.rt().StartScene("Level");

    nlohmann::ordered_json out;
    out["map"] = BanditParams::MapName(map);
    out["level"] = row + 1;
    out["minutes"] = minutes;
    std::vector<double> msPerFrame;  // one entry per minute
    std::vector<double> inPlay;      // vehicles the spawner has on the road, at each minute
    double rssStart = ResidentMiB(), rssMiddle = 0;
    int restarts = 0;
    for (int minute = 0; minute < minutes; ++minute) {
        const double start = ThreadSeconds();
        game.Frames(kFramesPerMinute);
        const double s = ThreadSeconds() - start;
        msPerFrame.push_back(s * 1000.0 / kFramesPerMinute);
        const LevelManager* spawner = LevelManager::Instance(game.engine());
        inPlay.push_back(spawner ? double(spawner->carsInScene.size()) : 0.0);
        if (minute + 1 == minutes / 2) rssMiddle = ResidentMiB();
        const Stats::Value* outcome = game.rt().stats().Find("outcome");
        if (outcome && std::get_if<std::string>(outcome) &&
            std::get<std::string>(*outcome) != "running") {
            ++restarts;
            game.prefs.SetInt("CurrentLevel", row);  // a win stored the next level
            game.rt().StartScene("Level");
        }
        if ((minute + 1) % 10 == 0)
            std::fprintf(stderr, "%s: minute %d, %.3f ms per frame, %.0f vehicles, %.1f MiB\n",
                         BanditParams::MapName(map), minute + 1, msPerFrame.back(), inPlay.back(),
                         ResidentMiB());
    }
    auto mean = [](const std::vector<double>& v, int from, int to) {
        double sum = 0;
        for (int i = from; i < to; ++i) sum += v[static_cast<std::size_t>(i)];
        return to > from ? sum / (to - from) : 0.0;
    };
    const int window = std::min(10, minutes);
    out["rss_mib"] = {{"start", rssStart}, {"middle", rssMiddle}, {"end", ResidentMiB()}};
    out["ms_per_frame"] = {{"first_10_min", mean(msPerFrame, 0, window)},
                           {"last_10_min", mean(msPerFrame, minutes - window, minutes)}};
    out["vehicles_in_play"] = {{"first_10_min", mean(inPlay, 0, window)},
                               {"last_10_min", mean(inPlay, minutes - window, minutes)}};
    out["restarts"] = restarts;
    nlohmann::ordered_json pools;
    for (const auto& [key, value] : game.rt().stats().values())
        if (key.rfind("pool_max.", 0) == 0) pools[key.substr(9)] = std::get<double>(value);
    out["pool_max"] = pools;
    out["distance"] = game.rt().stats().Number("distance");
    out["errors"] = game.ErrorLines().size();
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    if (minutes < 1) {
        std::fprintf(stderr, "usage: lanefire_long_run [MINUTES] [SEED]\n");
        return 2;
    }
    using Maps = BanditParams::Maps;
    for (Maps map : {Maps::City, Maps::Desert, Maps::Jungle}) {
        const std::string line = RunMap(map, minutes, seed).dump();
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}

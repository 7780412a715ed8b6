#include "app/summary.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/frame_timing.h"
#include "app/run_hash.h"
#include "content/names.h"
#include "engine/core/runtime.h"
#include "game/core/saved_keys.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/stats.h"

namespace lf::app {

namespace {
nlohmann::ordered_json Number(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15)
        return static_cast<std::int64_t>(v);
    // Rounded to micro-units so the summary reads the same on every run of a seed.
    return std::round(v * 1e6) / 1e6;
}

// To `per` parts of a unit (1000: thousandths).
double Rounded(double v, double per) {
    return std::round(v * per) / per;
}

// What the run cost; it differs from run to run of a seed, unlike everything else.
nlohmann::ordered_json Timing(Runtime& runtime) {
    nlohmann::ordered_json t;
    if (const FrameTiming* f = runtime.GetSubsystem<FrameTiming>()) {
        t["frame_cpu_ms"] = {{"p50", Rounded(f->PercentileMs(0.5), 1000)},
                             {"p99", Rounded(f->PercentileMs(0.99), 1000)},
                             {"max", Rounded(f->maxMs(), 1000)}};
        if (!runtime.headless()) t["fps"] = Rounded(f->fps(), 10);
    }
    t["peak_rss_mb"] = Rounded(FrameTiming::PeakResidentMiB(), 10);
    // The cost depends on the quality level the run drew (or would have drawn) at.
    const auto names = runtime.app().qualityNames();
    const int quality = runtime.app().qualityLevel();
    if (quality >= 0 && static_cast<std::size_t>(quality) < names.size())
        t["quality"] = names[static_cast<std::size_t>(quality)];
    return t;
}
}  // namespace

std::string SummaryLine(Runtime& runtime, double realSeconds) {
    nlohmann::ordered_json j;
    j["frames"] = runtime.time().frameCount();
    j["game_seconds"] = Number(runtime.time().gameSeconds());
    j["real_seconds"] = std::round(realSeconds * 1000.0) / 1000.0;
    j["scene"] = runtime.scenes().activeSceneName();
    for (const auto& [key, value] : runtime.stats().values()) {
        nlohmann::ordered_json* slot = &j;
        std::size_t start = 0;
        for (std::size_t dot = key.find('.'); dot != std::string::npos;
             dot = key.find('.', start)) {
            slot = &(*slot)[key.substr(start, dot - start)];
            start = dot + 1;
        }
        auto& leaf = (*slot)[key.substr(start)];
        if (const auto* d = std::get_if<double>(&value))
            leaf = Number(*d);
        else if (key == "death" && std::get<std::string>(value).empty())
            leaf = nullptr;  // alive
        else
            leaf = std::get<std::string>(value);
    }
    // Where the player stands: levels won in this run of the program, coins and cars.
    j["levels_won"] = Number(runtime.stats().Number("levels_won"));
    Prefs& prefs = runtime.prefs();
    j["balance"] = prefs.GetInt(StaticParams::TotalCoins);
    int cars = 0;
    for (std::size_t n = 0; n < content::kPlayerCars.size(); ++n)
        if (prefs.GetInt(CarKey(static_cast<int>(n))) == SavedKeys::kYes3) ++cars;
    j["cars_owned"] = cars;
    // The state of every body: two runs that end alike end with the same hash.
    j["bodies"] = BodiesHash(runtime);
    j["timing"] = Timing(runtime);
    return j.dump();
}

}  // namespace lf::app

#pragma once
// The bot's whole game from a fresh install, frame by frame, as `lanefire --headless --autoplay
// --frames N --seed S` plays it, watched from outside: every level's starts and wins, the garage
// the bot had when it first started each level, every interstitial (when, after how many wins,
// after how much play), and the coins earned and spent. The game-hour and win-rate tools and
// the reward loop's scenario test share it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "content/names.h"
#include "engine/core/runtime.h"
#include "game/core/bandit_params.h"
#include "game/core/garage_values.h"
#include "game/core/saved_keys.h"
#include "game/run/score_manager.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/time.h"
#include "support/headless_game.h"

namespace lf::test {

inline constexpr int kHourFrames = 216000;

// The car the bot drives and what it owns, as the store holds them.
struct Garage {
    int car = 0;
    std::array<int, content::kPlayerCars.size()> owned{};
    std::array<int, content::kPlayerCars.size()> health{};
    std::array<int, content::kPlayerCars.size()> damage{};

    static Garage Read(Prefs& prefs) {
        Garage g;
        g.car = prefs.GetInt(StaticParams::CarID);
        for (std::size_t n = 0; n < g.owned.size(); ++n) {
            const int car = static_cast<int>(n);
            g.owned[n] = prefs.GetInt(CarKey(car));
            g.health[n] = prefs.GetInt(HealthUpgradeKey(car));
            g.damage[n] = prefs.GetInt(DamageUpgradeKey(car));
        }
        return g;
    }
    void Write(Prefs& prefs) const {
        for (std::size_t n = 0; n < owned.size(); ++n) {
            const int c = static_cast<int>(n);
            prefs.SetInt(CarKey(c), owned[n]);
            prefs.SetInt(HealthUpgradeKey(c), health[n]);
            prefs.SetInt(DamageUpgradeKey(c), damage[n]);
        }
        prefs.SetInt(StaticParams::CarID, car);
    }
    // "car 1, health 3, damage 2"
    std::string Describe() const {
        const std::size_t c = static_cast<std::size_t>(std::clamp(car, 0, int(owned.size()) - 1));
        return "car " + std::to_string(car) + ", health " + std::to_string(health[c]) +
               ", damage " + std::to_string(damage[c]);
    }
};

struct HourLevel {
    int starts = 0;
    int wins = 0;
    double firstStartMinute = -1;  // of the hour's real time
    Garage garage;                 // at the first start
};

struct Interstitial {
    double minute = 0;       // of the hour's real time
    double playSeconds = 0;  // unpaused real time in the level scene since the last one
    int levelsWon = 0;       // stored level when it showed
    std::string scene;
    bool beforePanel = false;  // the run had ended and its panel was not up yet
};

struct HourResult {
    std::vector<HourLevel> levels;  // one per row of the table
    int freeRideStarts = 0;
    int levelsWon = 0;
    std::vector<Interstitial> interstitials;
    int rewardedVideos = 0;
    double earned[5] = {};                // start, play, rewarded, shop, developer
    double earnedBeforeFreeRide[5] = {};  // the same when FREE RIDE first started (or the end)
    double freeRideMinute = -1;
    double spent = 0;
    int balance = 0;
    int rewardsPaid = 0;    // rewarded videos that paid
    int startingScore = 0;  // the shop's first-run amount

    double EarnedTotal() const {
        double t = 0;
        for (double e : earned) t += e;
        return t;
    }
    double PlayShare() const { return Share(earned); }
    static double Share(const double* e) {
        const double total = e[0] + e[1] + e[2] + e[3] + e[4];
        return total > 0 ? e[1] / total : 0;
    }
    int MostStarts() const {
        int most = 0;
        for (const HourLevel& l : levels) most = std::max(most, l.starts);
        return most;
    }
};

// "Level_12_Start" -> 12; -1 for any other name.
inline int NumberIn(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return -1;
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.empty()) return -1;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

inline void ReadEarned(const Stats& stats, double* earned) {
    const char* sources[5] = {"earned.start", "earned.play", "earned.rewarded", "earned.shop",
                              "earned.developer"};
    for (int s = 0; s < 5; ++s) earned[s] = stats.Number(sources[s]);
}

inline HourResult PlayGameHour(std::uint64_t seed, int frames = kHourFrames) {
    test::HeadlessOptions o;
    o.autoplay = true;
    o.logLevel = LogLevel::Warning;
    test::HeadlessGame<> game(seed, o);
    Runtime& rt = game.rt();
    const int rows = BanditParams::Instante(rt).levelCount();
    HourResult r;
    r.levels.resize(static_cast<std::size_t>(rows));
    if (!rt.StartScene(0)) return r;
    std::size_t seenEvents = 0;
    double shownBefore = 0, rewardedBefore = 0, playSeconds = 0;
    const double frame = 1.0 / 60.0;
    for (int i = 0; i < frames && !rt.quitRequested(); ++i) {
        game.Frames();
        const double minute = (i + 1) * frame / 60.0;
        const bool inLevel = rt.scenes().activeSceneName() == content::kLevelScene;
        if (inLevel && !rt.suspended() && rt.time().timeScale() > 0) playSeconds += frame;
        const auto& events = game.analytics.events;
        for (; seenEvents < events.size(); ++seenEvents) {
            const std::string& e = events[seenEvents];
            if (e == "Level_Free_Ride_Start" && r.freeRideStarts++ == 0) {
                r.freeRideMinute = minute;
                ReadEarned(rt.stats(), r.earnedBeforeFreeRide);
            }
            const int started = NumberIn(e, "Level_", "_Start");
            if (started >= 1 && started <= rows) {
                HourLevel& l = r.levels[static_cast<std::size_t>(started - 1)];
                if (l.starts++ == 0) {
                    l.firstStartMinute = minute;
                    l.garage = Garage::Read(game.prefs);
                }
            }
            const int won = NumberIn(e, "Level_", "_Complete");
            if (won >= 0 && won < rows) ++r.levels[static_cast<std::size_t>(won)].wins;
        }
        const Stats& stats = rt.stats();
        const double shown =
            stats.Number("ads.vendor.interstitial") + stats.Number("ads.second.interstitial");
        if (shown > shownBefore) {
            Interstitial ad;
            ad.minute = minute;
            ad.playSeconds = playSeconds;
            ad.levelsWon = game.prefs.GetInt(StaticParams::CurrentLevel);
            ad.scene = rt.scenes().activeSceneName();
            if (ScoreManager* score = inLevel ? rt.FindObjectOfType<ScoreManager>() : nullptr)
                ad.beforePanel = score->fin &&
                                 !(score->winPanel && score->winPanel->activeSelf()) &&
                                 !(score->losePanel && score->losePanel->activeSelf());
            r.interstitials.push_back(ad);
            playSeconds = 0;
            shownBefore = shown;
        }
        rewardedBefore = stats.Number("ads.vendor.rewarded") + stats.Number("ads.second.rewarded");
    }
    r.rewardedVideos = static_cast<int>(rewardedBefore);
    const Stats& stats = rt.stats();
    r.levelsWon = static_cast<int>(stats.Number("levels_won"));
    ReadEarned(stats, r.earned);
    if (r.freeRideStarts == 0) ReadEarned(stats, r.earnedBeforeFreeRide);
    r.spent = stats.Number("spent.cars") + stats.Number("spent.upgrades");
    r.balance = game.prefs.GetInt(StaticParams::TotalCoins);
    r.rewardsPaid = static_cast<int>(stats.Number("ads.rewards"));
    if (const GarageValues* g = GarageValues::Instance(rt)) r.startingScore = g->startingScore;
    return r;
}

}  // namespace lf::test

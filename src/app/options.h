#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/simulated_ads.h"
#include "game/ads/ads_manager.h"

namespace lf::app {

struct Options {
    bool headless = false;
    std::optional<std::uint64_t> frames;  // run this many frames, then exit (headless: 1/60 s each)
    std::string scene;                    // start here instead of the first scene of the build
    std::optional<int> level;  // stored as "CurrentLevel" before the first scene (0-based)
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string resourceDir;
    bool autoplay = false;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string screenshot;  // PNG of the last frame
    int safeTop = 0;         // safe-area insets in pixels, to try a notch on desktop
    int safeBottom = 0;
    bool developer = false;      // --dev: the garage's developer panel
    std::optional<int> quality;  // --quality: stored as "Quality" and used (0 Low .. 2 High)
    Market market = Market::GooglePlay;  // the store this build stands for
    bool consent = true;                 // the bot's answer to the privacy question
    AdSettings ads;                      // fill, latency and failures of the simulated ads
    std::string record;                  // --record: write this run's recording here
    std::string replay;    // --replay: play this recording back (its seed, options and store)
    std::string language;  // --lang: play in this language (not stored)
};

struct HostOptions;

// What the command line asks of the game host (the window's size aside), the same for the
// desktop program and the browser page.
HostOptions HostOptionsFrom(const Options& options);

// Parses the command line. Returns the exit status to leave with when the program should stop
// now (0 after --help or --version, 2 after a bad option or value), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

// A published page's address is its command line, and anyone may send a player a link: it may
// ask for a player's own choices (lang, quality) and for a bot demo (autoplay, seed, frames,
// level), which plays on a store of its own in memory and leaves the saved game as it is. It
// never opens the developer panel (dev) nor reaches anything else of the desktop program's
// (the data folder, a scene, the ads' settings).
struct PageQuery {
    std::vector<std::string> arguments;  // what is passed on, "--name" or "--name=value"
    std::vector<std::string> ignored;    // the names left out
    bool demo = false;                   // a demo option was asked for: play in memory
};
// From the query's arguments as the page passes them ("--autoplay", "--seed=7").
PageQuery FilterPageQuery(const std::vector<std::string>& query);

}  // namespace lf::app

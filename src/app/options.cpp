/*
 * Turns a command line into an Options, or into an exit status once the reason is on the standard
 * error. CLI11 fills most fields directly and checks ranges and choices as it parses; values that
 * need more work land in local strings first and are converted after the parse by the small
 * helpers above ParseOptions. Two further functions work beside it: one sieves a page's query down
 * to the arguments a page may pass, the other copies an Options into the settings the game's host
 * starts with.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>

#include "app/build_version.h"
#include "app/game_host.h"
#include "platform/format.h"

namespace lf::app {

namespace {
// "TOP,BOTTOM" in pixels, each 0 to 1000, together leaving at least half of a window `height`
// pixels high for the game.
std::string ParseSafeArea(const std::string& text, int height, Options& out) {
    // Splits at the first comma, so a second one ends up in the bottom part and is refused there:
    // in "80,40,5" the rest is "40,5", of which stoi reads only two of four characters.
    auto comma = text.find(',');
    if (comma == std::string::npos) return "expected TOP,BOTTOM in pixels, for instance 80,40";
    try {
        std::size_t used = 0;
        int top = std::stoi(text.substr(0, comma), &used);
        // stoi stops quietly at the first character it cannot use, so "80px" would pass as 80;
        // comparing the count it read with the length of the part catches that. An empty part or a
        // number too big for an int makes stoi throw by itself, and the catch below answers all of
        // these alike.
        if (used != comma) throw std::invalid_argument("top");
        std::string rest = text.substr(comma + 1);
        int bottom = std::stoi(rest, &used);
        if (used != rest.size()) throw std::invalid_argument("bottom");
        if (top < 0 || bottom < 0 || top > 1000 || bottom > 1000)
            return "insets must lie between 0 and 1000 pixels";
        // For 80,40 the doubled sum is 240, so a window 240 pixels high still passes and one of
        // 239 does not.
        if (2 * (top + bottom) > height)
            return "insets of " + std::to_string(top + bottom) +
                   " pixels in all leave less than half of a window " + std::to_string(height) +
                   " pixels high";
        // Written only once both numbers have passed, so a refused text leaves the insets as they
        // were. The empty string returned next means success.
        out.safeTop = top;
        out.safeBottom = bottom;
        return {};
    } catch (const std::exception&) {
        return "expected TOP,BOTTOM in whole pixels, for instance 80,40";
    }
}
// A whole number of 64 bits written in plain digits. The library's own conversion takes "-1"
// or 2^64 and saturates them, so two different bad seeds would play the same run.
bool ParseSeed(const std::string& text, std::uint64_t& out) {
    // The empty text needs its own test, as a search for a non-digit finds nothing in it.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // With only digits left, the one failure still possible is a number too large:
    // 18446744073709551615 fits, and one more gives an error and leaves out unchanged.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A language code: two or three letters, then parts of letters and digits after hyphens or
// underscores ("en", "pt-BR", "pt_BR", "zh-Hant-TW").
bool IsLanguageCode(const std::string& text) {
    if (text.size() > 35) return false;
    std::size_t part = 0;  // characters in the part so far
    bool first = true;
    for (char c : text) {
        if (c == '-' || c == '_') {
            // A separator closes a part, which must not be empty ("en--US", "_BR") and, if it is
            // the language itself, must have two letters at least.
            if (part == 0 || (first && part < 2)) return false;
            first = false;
            part = 0;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // Digits count only after the first separator. The increment sits in the condition, so
        // part already includes this character when it meets the limit: the fourth letter of
        // "engl" is refused, while "Hant" passes in a later part, which may have eight.
        if (!(letter || (digit && !first)) || ++part > (first ? 3u : 8u)) return false;
    }
    // The last part has no separator after it to check it, so the same rule is applied here: "en-"
    // ends with an empty part and "e" is too short.
    return part > 0 && !(first && part < 2);
}

// Returns the exit status, so that ParseOptions can report and leave in one statement.
int Refuse(const std::string& option, const std::string& value, const std::string& why) {
    std::fprintf(stderr, "lanefire: %s %s: %s\nRun lanefire --help for the options.\n",
                 option.c_str(), QuoteShort(value, 80).c_str(), why.c_str());
    return 2;
}

}  // namespace

// An empty result means carry on with out; a number is the status to exit with at once, and out
// may then be partly filled. An option that is not given leaves its field as the caller passed it
// in.
std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"Lanefire: drive, steer, and shoot your way down an endless road.", "lanefire"};
    cli.set_version_flag("--version", std::string("lanefire ") + BuildVersion());
    cli.add_flag("--headless", out.headless, "Run without window, GL or audio device");
    cli.add_option("--frames", out.frames,
                   "Run N frames (1 to 100000000), then exit (headless: frames of 1/60 s); "
                   "without it the game runs until it is closed")
        ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{100'000'000}));
    // The option's handle is kept because count() tells an option given with an empty value from
    // one not given at all, which the string alone cannot.
    CLI::Option* sceneOption =
        cli.add_option("--scene", out.scene, "Start in this scene (for instance Level or Gallery)");
    cli.add_option("--level", out.level,
                   "Play this level next: 0 is the first level, and the number of levels (one "
                   "past the last) is FREE RIDE, the endless road after them");
    std::string seed;
    CLI::Option* seedOption =
        cli.add_option("--seed", seed, "Seed of the random source, 0 to 18446744073709551615");
    cli.add_option("--data-dir", out.dataDir, "Folder for saved data and the log");
    cli.add_option("--resource-dir", out.resourceDir, "Folder of the shipped data files")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--autoplay", out.autoplay, "Let the built-in bot play");
    cli.add_option("--width", out.width, "Window width in pixels")->check(CLI::Range(160, 8192));
    cli.add_option("--height", out.height, "Window height in pixels")->check(CLI::Range(160, 8192));
    cli.add_flag("--fullscreen", out.fullscreen,
                 "Open full screen (and keep it as the stored choice)");
    cli.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG file");
    cli.add_flag("--dev", out.developer, "Show the developer panel in the garage");
    std::string safeArea;
    CLI::Option* safeAreaOption =
        cli.add_option("--safe-area", safeArea, "Safe-area insets TOP,BOTTOM in pixels (a notch)");
    // The default is itself one of the choices, so the conversion after the parse needs no case
    // for an option left out; consent works the same way.
    std::string market = "GooglePlay";
    cli.add_option("--market", market, "The store this build is for: GooglePlay, Amazon, AppStore")
        ->check(CLI::IsMember({"GooglePlay", "Amazon", "AppStore"}));
    std::string consent = "yes";
    cli.add_option("--consent", consent,
                   "The bot's answer to the privacy question: yes or no (default yes)")
        ->check(CLI::IsMember({"yes", "no"}));
    // Every choice is spelt as the help writes it, in lower case or in the store's own names.
    std::string quality;
    cli.add_option("--quality", quality,
                   "Store and use this graphics quality: low, medium or high (default: as stored, "
                   "low at the first start)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    cli.add_option("--record", out.record,
                   "Record this run (its seed, settings and every frame's input) to FILE");
    cli.add_option("--replay", out.replay,
                   "Play the run recorded in FILE back (in a window, or with --headless)");
    CLI::Option* langOption =
        cli.add_option("--lang", out.language,
                       "Play in this language for this run: en, de, fr, es, pt_BR, it, pl, tr, ru "
                       "(default: as chosen in the settings, else the system's)");
    std::string ads;
    cli.add_option("--ads", ads,
                   "Simulated ads: fill=SHARE,latency=SECONDS,fail=SHARE (also interstitial= "
                   "and rewarded= lengths in seconds)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Help and version requests arrive as exceptions too; exit prints their text and gives
        // status 0. Success derives from ParseError, so it has to be caught first.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "lanefire: %s\nRun lanefire --help for the options.\n", e.what());
        return 2;
    }
    if (seedOption->count() > 0 && !ParseSeed(seed, out.seed))
        return Refuse("--seed", seed, "expected a whole number from 0 to 18446744073709551615");
    // Only the form is checked here: "xx" passes as well as "de".
    if (langOption->count() > 0 && !IsLanguageCode(out.language))
        return Refuse("--lang", out.language, "expected a language code such as en or pt_BR");
    if (sceneOption->count() > 0 && out.scene.empty())
        return Refuse("--scene", out.scene, "expected the name of a scene, for instance Level");
    if (safeAreaOption->count() > 0) {
        // Runs after the whole parse, so out.height is final wherever --height stood on the
        // command line.
        std::string error = ParseSafeArea(safeArea, out.height, out);
        if (!error.empty()) return Refuse("--safe-area", safeArea, error);
    }
    // Refused before anything runs: a headless run has no picture to save, and finding that
    // out after all its frames would waste the run.
    if (out.headless && !out.screenshot.empty())
        return Refuse("--screenshot", out.screenshot, "needs a window; leave out --headless");
    out.market = market == "Amazon"     ? Market::Amazon
                 : market == "AppStore" ? Market::AppStore
                                        : Market::GooglePlay;
    out.consent = consent == "yes";
    // Empty means the option was not given, and out.quality then stays untouched so that the
    // stored choice can hold.
    if (!quality.empty()) {
        out.quality = quality == "low" ? 0 : quality == "medium" ? 1 : 2;
    }
    if (!ads.empty()) {
        if (auto error = ParseAdSettings(ads, out.ads)) return Refuse("--ads", ads, *error);
    }
    // count() asks whether an option was given, not whether it changed anything, so --width is
    // refused even with its default value. It throws for a name the parser does not know, so an
    // option renamed above must be renamed in this list too.
    if (!out.replay.empty()) {
        // The recording holds the run's seed, settings and store; these would only disagree.
        for (const char* name : {"--frames", "--scene", "--level", "--seed", "--data-dir",
                                 "--autoplay", "--width", "--height", "--dev", "--safe-area",
                                 "--market", "--consent", "--quality", "--ads", "--record"})
            if (cli.count(name) > 0)
                return Refuse("--replay", out.replay,
                              std::string("plays the recorded run as it was; leave out ") + name +
                                  " (--replay goes with --headless, --fullscreen and "
                                  "--screenshot only)");
    }
    return std::nullopt;
}

// Keeps the arguments whose names are on one of the two lists and reports the names of the rest.
// From "--seed=5", "lang=de" and "width=800" it keeps the first two as written, sets demo because
// of seed, and puts "width" in ignored.
PageQuery FilterPageQuery(const std::vector<std::string>& query) {
    static constexpr std::string_view kPlayer[] = {"lang", "quality"};
    static constexpr std::string_view kDemo[] = {"autoplay", "seed", "frames", "level"};
    // The list is a generic parameter because the two arrays differ in length and so in type.
    auto among = [](std::string_view name, const auto& names) {
        for (std::string_view n : names)
            if (n == name) return true;
        return false;
    };
    PageQuery page;
    for (const std::string& argument : query) {
        std::string_view name = argument;
        if (name.substr(0, 2) == "--") name.remove_prefix(2);
        // Without an equals sign find gives npos, and substr then keeps the whole name, as for a
        // bare "autoplay".
        name = name.substr(0, name.find('='));
        const bool demo = among(name, kDemo);
        if (!demo && !among(name, kPlayer)) {
            page.ignored.emplace_back(name);
            continue;
        }
        // One demo name is enough: a player's argument after it does not clear the flag.
        page.demo |= demo;
        page.arguments.push_back(argument);
    }
    return page;
}

// Fields not set here keep the defaults of HostOptions until the caller fills them: main.cpp adds
// the system's languages for a normal run, and for a replay puts the recorded screen size over the
// width and height copied here.
HostOptions HostOptionsFrom(const Options& options) {
    HostOptions host;
    host.headless = options.headless;
    host.autoplay = options.autoplay;
    host.width = options.width;
    host.height = options.height;
    host.safeTop = options.safeTop;
    host.safeBottom = options.safeBottom;
    host.developer = options.developer;
    host.quality = options.quality;
    host.fullScreen = options.fullscreen;
    host.market = options.market;
    host.consent = options.consent;
    host.ads = options.ads;
    // The ads get the run's own seed, so repeating a run with the same --seed hands them the same
    // one.
    host.adSeed = options.seed;
    host.language = options.language;
    return host;
}

}  // namespace lf::app

// What a page's address may ask of the game: a player's choices and a bot demo, never the
// developer panel nor anything else of the desktop program's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace lf::app {
namespace {

TEST(PageQuery, ALinkAsksOnlyForWhatAPlayerOrADemoMay) {
    // `passed` holds whole words as they came, in the query's order; `ignored` holds bare names,
    // without the dashes or the value. Both are compared as vectors, so order counts.
    struct Case {
        std::vector<std::string> query;
        std::vector<std::string> passed;
        std::vector<std::string> ignored;
        bool demo;
    };
    // A name ends at the first equals sign: `--ads=fill=0` is reported as `ads`. Either `--level`
    // or `--autoplay` makes the page a demo, while `--lang` and `--quality` leave it an ordinary
    // game.
    const Case cases[] = {
        {{}, {}, {}, false},
        {{"--lang=de", "--quality=high"}, {"--lang=de", "--quality=high"}, {}, false},
        {{"--dev"}, {}, {"dev"}, false},
        {{"--dev=1", "--quality=low"}, {"--quality=low"}, {"dev"}, false},
        // ?level=N once rewrote the saved progress: now it is a demo, played in memory.
        {{"--level=5"}, {"--level=5"}, {}, true},
        {{"--autoplay", "--level=5", "--seed=7", "--frames=600"},
         {"--autoplay", "--level=5", "--seed=7", "--frames=600"},
         {},
         true},
        {{"--autoplay", "--dev", "--data-dir=/", "--scene=Gallery", "--ads=fill=0",
          "--market=Amazon", "--consent=no", "--screenshot=x.png", "--resource-dir=/"},
         {"--autoplay"},
         {"dev", "data-dir", "scene", "ads", "market", "consent", "screenshot", "resource-dir"},
         true},
        {{"--help", "--version"}, {}, {"help", "version"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.query));
        const PageQuery page = FilterPageQuery(c.query);
        EXPECT_EQ(page.arguments, c.passed);
        EXPECT_EQ(page.ignored, c.ignored);
        EXPECT_EQ(page.demo, c.demo);
    }
}

TEST(PageQuery, TheLanguageAskedForIsKeptAndABadOneRefused) {
    for (const char* good : {"en", "pt-BR", "pt_BR", "en_US", "zh-Hant-TW", "de"}) {
        // Fresh options each round, so a language kept from the round before cannot satisfy the
        // check.
        Options o;
        std::vector<std::string> words = {"lanefire", std::string("--lang=") + good};
        // These pointers lead into the strings of `words`, which must stay alive and unresized
        // until parsing is done. No null closes the array; the count alone bounds it.
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        EXPECT_FALSE(ParseOptions(static_cast<int>(argv.size()), argv.data(), o)) << good;
        // Kept exactly as written: `pt_BR` does not become `pt-BR`.
        EXPECT_EQ(o.language, good);
    }
    for (const char* bad : {"", "e", "english", "en-", "-en", "en_", "_en", "1e", "en-<b>"}) {
        Options o;
        // Here the value is a word of its own, unlike the joined form above, so the empty case
        // arrives as an empty argument.
        std::vector<std::string> words = {"lanefire", "--lang", bad};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        // Capture starts before parsing and ends in the last check; the non-fatal check between
        // them lets every round close its own capture.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ParseOptions(static_cast<int>(argv.size()), argv.data(), o), 2) << bad;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("--lang"), std::string::npos);
    }
}

}  // namespace
}  // namespace lf::app

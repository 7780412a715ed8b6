// The catalogue of player texts: our PO reader, plural rules, looking phrases up, choosing a
// language from locale names, and a folder with broken files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/catalogue.h"
#include "engine/core/plural_rule.h"
#include "engine/core/po_file.h"
#include "engine/services/system_languages.h"
#include "platform/log.h"
#include "platform/text_format.h"

namespace lf {
namespace {

// The parser, lookup and folder tests all use this text and count on its order: after the header
// come nine entries, PLAY at index 0 to English at index 8. The translation of "BAD {0}" has no
// placeholder; ParsePo accepts that, while AddLanguage reports it.
constexpr const char* kGerman = R"(# A translator's note.
msgid ""
msgstr ""
"Language: de\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

#. the garage's big button
msgid "PLAY"
msgstr "LOS"

msgctxt "settings tab"
msgid "GAME"
msgstr "SPIEL"

msgid "LEVEL {0}"
msgstr "LEVEL {0}"

msgid "{0} COIN"
msgid_plural "{0} COINS"
msgstr[0] "{0} MÜNZE"
msgstr[1] "{0} MÜNZEN"

#, fuzzy
msgid "NOT NOW"
msgstr "JETZT NICHT"

msgid "DONE"
msgstr ""

msgid "Two lines\n"
"in one \"entry\""
msgstr "Zwei Zeilen\n"
"in einem \"Eintrag\""

msgid "BAD {0}"
msgstr "SCHLECHT"

msgctxt "language name"
msgid "English"
msgstr "Deutsch"
)";

// The n%100 tests take the teens out of the last-digit rule: 21 ends in 1 and gets form 0, but 11
// gets form 2; 22 gets form 1, but 12 is neither below 10 nor at least 20 and gets form 2.
constexpr const char* kRussianRule =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);";

TEST(PoFile, ReadsEntriesContextsPluralsAndTheHeader) {
    PoFile file;
    std::string error;
    ASSERT_TRUE(ParsePo(kGerman, file, &error)) << error;
    EXPECT_EQ(file.language, "de");
    EXPECT_EQ(file.pluralForms, "nplurals=2; plural=(n != 1);");
    // The header, the entry with the empty msgid, goes into language and pluralForms and is not
    // counted. DONE has an empty msgstr and still is.
    ASSERT_EQ(file.entries.size(), 9u);
    EXPECT_EQ(file.entries[0].id, "PLAY");
    EXPECT_EQ(file.entries[1].context, "settings tab");
    EXPECT_EQ(file.entries[3].idPlural, "{0} COINS");
    EXPECT_EQ(file.entries[3].forms, (std::vector<std::string>{"{0} MÜNZE", "{0} MÜNZEN"}));
    EXPECT_TRUE(file.entries[4].fuzzy);
    // The fuzzy flag belongs to the one entry after it, so it must be cleared before DONE is read.
    EXPECT_FALSE(file.entries[5].fuzzy);
    // Neighbouring quoted strings are joined with nothing between them; the line break comes from
    // the \n escape alone.
    EXPECT_EQ(file.entries[6].id, "Two lines\nin one \"entry\"");
    EXPECT_EQ(file.entries[6].forms[0], "Zwei Zeilen\nin einem \"Eintrag\"");
}

TEST(PoFile, SaysWhereAFileIsBroken) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"msgid \"A\"\nmsgstr \"B\n", "line 2"},                         // unclosed string
        {"msgid \"A\"\n", "line 1"},                                     // no msgstr
        {"msgstr \"B\"\n", "line 1"},                                    // msgstr first
        {"msgid \"A\"\nmsgstr \"\\q\"\n", "line 2"},                     // unknown escape
        {"msgid \"A\"\nmsgid_plural \"As\"\nmsgstr \"B\"\n", "line 3"},  // plural needs [N]
        {"msgid \"A\"\nmsgstr[0] \"B\"\n", "line 2"},                    // [N] without plural
        {"msgid \"A\"\nmsgstr \"B\"\nwhat \"C\"\n", "line 3"},           // unknown keyword
        {"\"stray\"\n", "line 1"},
    };
    for (const auto& c : cases) {
        PoFile file;
        std::string error;
        EXPECT_FALSE(ParsePo(c.text, file, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(PluralRule, ChoosesTheFormsOfEachLanguage) {
    const struct {
        const char* forms;
        std::vector<std::pair<long long, int>> expect;
    } cases[] = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},  // French, Portuguese
        {kRussianRule,
         {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {111, 2}, {0, 2}}},
        {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {22, 1}, {25, 2}, {21, 2}}},  // Polish
        {"nplurals=1; plural=0;", {{1, 0}, {7, 0}}},
    };
    for (const auto& c : cases) {
        PluralRule rule;
        std::string error;
        ASSERT_TRUE(rule.Parse(c.forms, &error)) << c.forms << ": " << error;
        for (auto [n, form] : c.expect) EXPECT_EQ(rule.Form(n), form) << c.forms << " n=" << n;
        // In C++ the remainder of a negative number can be negative, so -5 tests the lower bound,
        // and the largest long long tests the upper one. The result picks one of the msgstr forms
        // and has to stay below count().
        EXPECT_GE(rule.Form(-5), 0);
        EXPECT_LT(rule.Form(9223372036854775807LL), rule.count());
    }
}

// A rule that fails to parse must leave the object as it was constructed, with English's choice:
// form 0 for 1, form 1 for 2.
TEST(PluralRule, RefusesWhatIsNoRuleAndKeepsItsOwn) {
    for (const char* bad : {"", "nplurals=2;", "nplurals=x; plural=n;", "nplurals=2; plural=(n;",
                            "nplurals=2; plural=n ? 1;", "nplurals=2; plural=n $ 2;",
                            "nplurals=2; plural=n/0+n%0;"}) {
        PluralRule rule;
        std::string error;
        const bool parsed = rule.Parse(bad, &error);
        if (parsed) {  // n/0 parses; it must still not fault
            // Dividing by zero is undefined in C++, so Form has to catch it during evaluation;
            // here the result must be 0.
            EXPECT_EQ(rule.Form(3), 0) << bad;
            continue;
        }
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(rule.Form(1), 0) << bad << ": English's rule stays";
        EXPECT_EQ(rule.Form(2), 1) << bad;
    }
    // The parentheses balance and the expression is otherwise well formed, so its depth of 500 is
    // the sole ground for refusing it.
    PluralRule deep;
    std::string error;
    EXPECT_FALSE(deep.Parse(
        "nplurals=2; plural=" + std::string(500, '(') + "n" + std::string(500, ')') + ";", &error));
}

TEST(Catalogue, LooksPhrasesUpAndFallsBackToEnglish) {
    Catalogue c;
    std::string error;
    ASSERT_FALSE(c.AddLanguage("de", kGerman, &error));  // "BAD {0}" drops its placeholder
    EXPECT_NE(error.find("BAD {0}"), std::string::npos) << error;

    std::string fixed = kGerman;
    // The search includes the quotes, so the 10 characters replaced are the eight letters and both
    // quotes.
    fixed.replace(fixed.find("\"SCHLECHT\""), 10, "\"SCHLECHT {0}\"");
    ASSERT_TRUE(c.AddLanguage("de", fixed, &error)) << error;
    // English is always index 0 and German becomes 1. The refused call above must not have left a
    // second German behind.
    ASSERT_EQ(c.languages().size(), 2u);
    // The name shown for a language is its own translation of "English" under the context
    // "language name".
    EXPECT_EQ(c.languages()[1].name, "Deutsch");
    EXPECT_EQ(c.Get("PLAY"), "PLAY");  // English until asked
    // Switching language must change this number, so that code holding looked-up texts can tell
    // they are out of date.
    const auto before = c.generation();
    c.SetLanguage(1);
    EXPECT_NE(c.generation(), before);
    EXPECT_EQ(c.Get("PLAY"), "LOS");
    EXPECT_EQ(c.Get("settings tab", "GAME"), "SPIEL");
    EXPECT_EQ(c.Get("GAME"), "GAME");        // another context
    EXPECT_EQ(c.Get("NOT NOW"), "NOT NOW");  // fuzzy: not used
    EXPECT_EQ(c.Get("DONE"), "DONE");        // untranslated
    EXPECT_EQ(c.Get("NEVER SEEN"), "NEVER SEEN");
    EXPECT_EQ(c.Plural("{0} COIN", "{0} COINS", 1), "{0} MÜNZE");
    EXPECT_EQ(c.Plural("{0} COIN", "{0} COINS", 5), "{0} MÜNZEN");
    // A phrase without a translation is chosen by English's rule from the two texts passed in, so
    // 5 gives the plural.
    EXPECT_EQ(c.Plural("{0} BUS", "{0} BUSES", 5), "{0} BUSES");
    c.SetLanguage(7);  // out of range: English
    EXPECT_EQ(c.language(), 0);
    EXPECT_EQ(c.Plural("{0} COIN", "{0} COINS", 1), "{0} COIN");
    // Every character of every language, for the fonts.
    const auto chars = c.characters();
    // Ü comes from German's MÜNZE and is listed although English is current by now. The binary
    // search relies on the order checked next.
    EXPECT_TRUE(std::binary_search(chars.begin(), chars.end(), U'Ü'));
    EXPECT_TRUE(std::is_sorted(chars.begin(), chars.end()));
}

// Indices follow the order of adding: de 1, pt_BR 2, fr 3. Case, encoding, modifier and the choice
// of "-" or "_" don't matter, and a region that isn't loaded falls back to the same language, so
// pt_PT finds pt_BR. Find gives -1 for no match, which differs from 0, a match with English.
TEST(Catalogue, FindsLanguagesByLocaleNamesAndTags) {
    Catalogue c;
    std::string error;
    for (const char* code : {"de", "pt_BR", "fr"})
        ASSERT_TRUE(c.AddLanguage(code, "msgid \"A\"\nmsgstr \"B\"\n", &error)) << error;
    const struct {
        const char* tag;
        int index;
    } cases[] = {
        {"de_DE.UTF-8", 1}, {"de", 1},       {"de-AT", 1},  {"DE_ch", 1},      {"pt_BR.UTF-8", 2},
        {"pt-BR", 2},       {"pt_PT", 2},    {"pt", 2},     {"fr_CA@euro", 3}, {"en_GB", 0},
        {"en", 0},          {"C", -1},       {"POSIX", -1}, {"C.UTF-8", -1},   {"zh_CN.UTF-8", -1},
        {"", -1},           {"klingon", -1},
    };
    for (const auto& k : cases) EXPECT_EQ(c.Find(k.tag), k.index) << k.tag;
    // The order of preference decides: zh_CN isn't loaded, so fr-FR wins with 3 although de would
    // match too. With no match at all, Choose turns to English.
    EXPECT_EQ(c.Choose(std::vector<std::string>{"zh_CN", "fr-FR", "de"}), 3);
    EXPECT_EQ(c.Choose(std::vector<std::string>{"zh_CN", "ja"}), 0);
    EXPECT_EQ(c.Choose({}), 0);
}

TEST(SystemLanguages, FollowGettextsOrderOfVariables) {
    using Env = std::vector<std::pair<const char*, const char*>>;
    // LC_MESSAGES and LC_ALL each replace LANG, while LANGUAGE is a colon-separated list put in
    // front of the locale, its empty items dropped. Variables set to an empty string count as
    // unset.
    const struct {
        Env env;
        std::vector<std::string> expect;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}}, {"ru_RU.UTF-8"}},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pl:tr::it"}}, {"pl", "tr", "it", "en_US.UTF-8"}},
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, {}},  // gettext ignores LANGUAGE in the C locale
        {{{"LANG", ""}, {"LC_ALL", ""}}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // Stands in for getenv, with null for a variable that is not set. The pointers returned
        // are string literals, so they outlive the call.
        auto read = [&](const char* name) -> const char* {
            for (auto [k, v] : c.env)
                if (std::string_view(k) == name) return v;
            return nullptr;
        };
        EXPECT_EQ(SystemLanguages(read), c.expect);
    }
}

TEST(Catalogue, AFolderWithABrokenLanguageKeepsItsPlaceAndShowsEnglish) {
    const auto dir = std::filesystem::temp_directory_path() / "lanefire_catalogue_test";
    // Files left by a run that stopped early would change what Load finds.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
    };
    // Codes may be separated by spaces or line breaks. Their order fixes the indices: de 1, xx 2,
    // fr 3, even for the missing xx and the broken fr.
    write("LINGUAS", "# comment\nde xx\nfr\n");
    write("lanefire.pot", "msgid \"PLAY\"\nmsgstr \"\"\n\nmsgid \"É\"\nmsgstr \"\"\n");
    write("de.po", kGerman);  // its "BAD {0}" is left out, the rest shows
    write("fr.po", "msgid \"PLAY\"\nmsgstr \"JOUER\n");  // broken: French shows English
    struct Lines final : Log {
        void Write(LogLevel, std::string_view m) override { text += std::string(m) + "\n"; }
        void SetLevel(LogLevel) override {}
        std::string text;
    } log;
    Catalogue c;
    ASSERT_TRUE(c.Load(dir.string(), &log));
    ASSERT_EQ(c.languages().size(), 4u);
    EXPECT_EQ(c.languages()[2].code, "xx");
    EXPECT_NE(log.text.find("xx.po is missing"), std::string::npos) << log.text;
    EXPECT_NE(log.text.find("fr.po: line 2"), std::string::npos) << log.text;
    EXPECT_NE(log.text.find("BAD {0}"), std::string::npos) << log.text;
    c.SetLanguage(1);
    // AddLanguage returned false for this same text, but loading from a folder logs the bad entry
    // and keeps the others.
    EXPECT_EQ(c.Get("PLAY"), "LOS");
    c.SetLanguage(3);
    EXPECT_EQ(c.Get("PLAY"), "PLAY");
    const auto chars = c.characters();
    EXPECT_TRUE(std::binary_search(chars.begin(), chars.end(), U'É'));  // from the template

    Catalogue none;
    EXPECT_FALSE(none.Load((dir / "nothing").string(), &log));
    EXPECT_EQ(none.languages().size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(FormatText, FillsNumberedPlaceholdersInAnyOrder) {
    // One buffer serves several calls, so each result must replace the one before it.
    FixedText<32> out;
    EXPECT_EQ(FormatText(out, "LEVEL {0}", {12}), "LEVEL 12");
    EXPECT_EQ(FormatText(out, "{1} / {0}", {"a", -3}), "-3 / a");
    EXPECT_EQ(FormatText(out, "{0}{0} {2}", {"x", "y"}), "xx {2}");  // no value: kept
    EXPECT_EQ(FormatText(out, "{x} {", {"a"}), "{x} {");
    EXPECT_EQ(FormatText(out, "", {}), "");
    // The buffer holds 32 characters, so the 40 z's lose their last eight and cut() reports it.
    EXPECT_EQ(FormatText(out, "{0}", {std::string(40, 'z')}).size(), 32u);  // cut, not spilled
    EXPECT_TRUE(out.cut());
    EXPECT_EQ(FormatText("{0} KM", {"12,50"}), "12,50 KM");
}

}  // namespace
}  // namespace lf

// The rule that makes text fit its box: wrap at spaces, shrink to the floor, and at the floor
// break words and say so; with the DejaVu widths the renderer draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/catalogue.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/text_layout.h"
#include "ui_fixture.h"

namespace lf::test {
namespace {

// Checks how text is fitted to a box, first by calling LayOutText directly and then through Text
// widgets drawn on a canvas. The direct tests share one font set, loaded on first use; a failed
// load is recorded as a test failure and rough metrics stand in, so the reference stays usable.
// Expected sizes are mostly derived from measured widths instead of fixed pixel counts. The widget
// tests set text or a phrase, let the interface system lay out or build its draw list, and then
// read back the fitted size or the resolved string.
const FontMetrics& Fonts() {
    static const auto fonts = [] {
        Catalogue english;
        std::string error;
        auto f = FontMetrics::Load(kFontDir, InterfaceGlyphs(english), &error);
        if (!f) ADD_FAILURE() << error;
        return f ? f : FontMetrics::Rough();
    }();
    return *fonts;
}

// Turns each line's begin and end into a copy of its text. The offsets count bytes, not
// characters, so they must be applied to the same string that was laid out: Ä takes two bytes in
// UTF-8.
std::vector<std::string> Lines(std::string_view text, const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& l : lines) out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

TEST(TextLayout, WidthsAddUpAndGrowWithTheSize) {
    const FontMetrics& f = Fonts();
    EXPECT_GT(f.Width("W", true), f.Width("i", true));
    EXPECT_GT(f.Width("MUSIC", true), f.Width("MUSIC", false));  // bold is wider
    // Widths are per unit of font size and have no kerning between letters, which is why the tests
    // below can multiply them by a size to get a line's width.
    EXPECT_FLOAT_EQ(f.Width("AB", false), f.Width("A", false) + f.Width("B", false));
    // A character outside the baked set is measured as the '?' the renderer draws for it.
    EXPECT_FLOAT_EQ(f.Width("\xe4\xb8\xad", false), f.Width("?", false));  // 中, not baked
    EXPECT_FLOAT_EQ(f.Width("\xff", false), f.Width("?", false));          // broken utf-8
}

TEST(TextLayout, TextThatFitsKeepsItsSizeAndOneLine) {
    std::vector<TextLine> lines;
    TextRule rule;
    rule.size = 40;
    rule.minSize = 24;
    const TextFit fit = LayOutText(Fonts(), "PLAY", 400, 60, rule, lines);
    EXPECT_TRUE(fit.fits);
    EXPECT_FLOAT_EQ(fit.size, 40);
    // Stops the test here if there is no line, because the next check indexes the first one.
    ASSERT_EQ(fit.lines, 1);
    EXPECT_FLOAT_EQ(lines[0].width, Fonts().Width("PLAY", false) * 40);
    EXPECT_FLOAT_EQ(fit.height, 40);
}

TEST(TextLayout, AWideTextWrapsFirstThenShrinks) {
    std::vector<TextLine> lines;
    TextRule rule;
    rule.size = 40;
    rule.minSize = 24;
    rule.wrap = true;
    const std::string_view text = "MUSIKLAUTSTÄRKE DER MUSIK";
    // The box is 85% of this width, too narrow for the whole text but wide enough for its first
    // two words. The space at the break belongs to neither line.
    const float oneLine = Fonts().Width(text, false) * 40;
    // Room for two lines: it wraps at the space, at full size.
    TextFit fit = LayOutText(Fonts(), text, oneLine * 0.85f, 40 * 2.2f, rule, lines);
    EXPECT_TRUE(fit.fits);
    EXPECT_FLOAT_EQ(fit.size, 40);
    EXPECT_EQ(Lines(text, lines), (std::vector<std::string>{"MUSIKLAUTSTÄRKE DER", "MUSIK"}));
    EXPECT_LE(fit.width, oneLine * 0.85f);
    // Room for one line only: it shrinks until one line fits.
    fit = LayOutText(Fonts(), text, oneLine * 0.85f, 45, rule, lines);
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(fit.lines, 1);
    // Width grows in proportion to size, so a box of 0.85 of the natural width gives 40 * 0.85 =
    // 34, still above the floor of 24.
    EXPECT_NEAR(fit.size, 34, 0.1f);
    EXPECT_LE(lines[0].width, oneLine * 0.85f + 0.01f);
}

TEST(TextLayout, AOneLineTextShrinksToItsBoxWithRoomForTheOutline) {
    std::vector<TextLine> lines;
    TextRule rule;
    rule.size = 50;
    rule.minSize = 30;
    rule.bold = true;
    rule.outline = 3;
    const float natural = Fonts().Width("EINSTELLUNGEN", true) * 50;
    const TextFit fit = LayOutText(Fonts(), "EINSTELLUNGEN", natural * 0.8f, 60, rule, lines);
    EXPECT_TRUE(fit.fits);
    // The outline takes 3 on each side, so the letters get the box width less 6. With a natural
    // width of 400, the box is 320, the text 314 and the size 50 * 314 / 400 = 39.25, above the
    // floor of 30.
    EXPECT_NEAR(lines[0].width, natural * 0.8f - 6, 0.05f);
    EXPECT_NEAR(fit.size, 50 * (natural * 0.8f - 6) / natural, 0.05f);
}

TEST(TextLayout, AtTheFloorItBreaksWordsAndSaysItDoesNotFit) {
    std::vector<TextLine> lines;
    TextRule rule;
    rule.size = 40;
    rule.minSize = 30;
    rule.wrap = true;
    const std::string_view text = "DONAUDAMPFSCHIFFFAHRT";
    const float atFloor = Fonts().Width(text, false) * 30;
    // A single word offers no space to wrap at, and even at size 30 it needs 1 / 0.6, about 1.67
    // box widths, hence two lines. The height of 200 is ample, so it is the broken word that makes
    // the fit fail.
    TextFit fit = LayOutText(Fonts(), text, atFloor * 0.6f, 200, rule, lines);
    EXPECT_FALSE(fit.fits);
    EXPECT_TRUE(fit.brokeWord);
    EXPECT_FLOAT_EQ(fit.size, 30);
    ASSERT_EQ(fit.lines, 2);
    // Joining the pieces gives back the exact text: the break drops no character and adds no
    // hyphen.
    EXPECT_EQ(Lines(text, lines)[0] + Lines(text, lines)[1], text);
    for (const TextLine& l : lines) EXPECT_LE(l.width, atFloor * 0.6f + 0.01f);

    rule.wrap = false;  // one line: it stays whole at the floor, too wide
    fit = LayOutText(Fonts(), text, atFloor * 0.6f, 200, rule, lines);
    EXPECT_FALSE(fit.fits);
    EXPECT_FALSE(fit.brokeWord);
    EXPECT_EQ(fit.lines, 1);
}

TEST(TextLayout, NewlinesStartLinesAndEveryLineCountsInTheHeight) {
    std::vector<TextLine> lines;
    TextRule rule;
    rule.size = 20;
    rule.minSize = 12;
    rule.wrap = true;
    const std::string_view text = "FREE\n1000\n\nend";
    TextFit fit = LayOutText(Fonts(), text, 500, 500, rule, lines);
    // The newline characters belong to no line, and two in a row leave an empty line between them.
    EXPECT_EQ(Lines(text, lines), (std::vector<std::string>{"FREE", "1000", "", "end"}));
    EXPECT_FLOAT_EQ(fit.height, TextBlockHeight(4, 20));
    // Too short for four lines at 20: smaller, still four lines.
    fit = LayOutText(Fonts(), text, 500, TextBlockHeight(4, 15), rule, lines);
    EXPECT_TRUE(fit.fits);
    EXPECT_NEAR(fit.size, 15, 0.05f);
}

// A Text widget draws what the rule laid out, and the text size setting makes it larger only
// where its rectangle leaves room.
class TextWidget : public UiTest {};

TEST_F(TextWidget, TheTextSizeSettingGrowsTextsWithinTheirRectangles) {
    GameObject& canvas = MakeCanvas();
    ui().SetFonts(FontMetrics::Load(kFontDir, InterfaceGlyphs(rt().texts()), nullptr));
    auto make = [&](std::string_view name, Vector2 size) -> Text& {
        Text& t =
            MakeRect(canvas.transform(), name, {0.5f, 0.5f}, {0, 0}, size).AddComponent<Text>();
        t.setText("OK");
        t.fontSize = 60;
        return t;
    };
    Text& roomy = make("Roomy", {600, 300});
    Text& tight = make("Tight", {600, 60});
    ui().SetTextScale(1.5f);
    // The fit is read after the draw list is built. At half scale the roomy text wants 60 * 0.5 *
    // 1.5 = 45 pixels and has 150 in height; the tight one has only 30.
    ui().BuildDrawList();
    // 540 x 960 pixels: half scale.
    EXPECT_FLOAT_EQ(roomy.lastFit().size, 60 * 0.5f * 1.5f);
    EXPECT_FLOAT_EQ(tight.lastFit().size, 60 * 0.5f);  // as tall as its rectangle allows
    EXPECT_TRUE(roomy.lastFit().fits);
    EXPECT_TRUE(tight.lastFit().fits);
    ui().SetTextScale(1);
    ui().BuildDrawList();
    // Back to 30 from 45: the setting is applied to the original font size each time and does not
    // build up.
    EXPECT_FLOAT_EQ(roomy.lastFit().size, 30);
}

TEST_F(TextWidget, APhraseFollowsTheLanguageOnScreenAndWhenShownAgain) {
    Catalogue texts;
    std::string error;
    // The plural rule picks form 0 for counts of 0 and 1 and form 1 above that. The level phrase
    // swaps its placeholders, so arguments must be matched by number, not by order. A failure here
    // returns before the runtime is given the catalogue.
    ASSERT_TRUE(
        texts.AddLanguage("fr",
                          "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n\n"
                          "msgid \"PLAY\"\nmsgstr \"JOUER\"\n\n"
                          "msgctxt \"tab\"\nmsgid \"GAME\"\nmsgstr \"JEU\"\n\n"
                          "msgid \"{1}: LEVEL {0}\"\nmsgstr \"NIVEAU {0} ({1})\"\n\n"
                          "msgid \"{0} COIN\"\nmsgid_plural \"{0} COINS\"\n"
                          "msgstr[0] \"{0} PIÈCE\"\nmsgstr[1] \"{0} PIÈCES\"\n",
                          &error))
        << error;
    rt().SetTexts(&texts);
    GameObject& canvas = MakeCanvas();
    Text& shown = MakeRect(canvas.transform(), "Shown", {0.5f, 0.5f}, {0, 0}, {400, 100})
                      .AddComponent<Text>();
    shown.SetPhrase("PLAY");
    GameObject& hiddenGo = MakeRect(canvas.transform(), "Hidden", {0.5f, 0.5f}, {0, 0}, {400, 100});
    Text& hidden = hiddenGo.AddComponent<Text>();
    hidden.SetPhraseIn("tab", "GAME");
    Text& level = MakeRect(canvas.transform(), "Level", {0.5f, 0.5f}, {0, 0}, {400, 100})
                      .AddComponent<Text>();
    level.SetPhrase("{1}: LEVEL {0}", {12, "CITY"});
    Text& coins = MakeRect(canvas.transform(), "Coins", {0.5f, 0.5f}, {0, 0}, {400, 100})
                      .AddComponent<Text>();
    coins.SetPlural("{0} COIN", "{0} COINS", 1);
    // Phrases resolve as soon as they are set, with no layout pass in between.
    EXPECT_EQ(level.text, "CITY: LEVEL 12");
    EXPECT_EQ(coins.text, "1 COIN");
    hiddenGo.SetActive(false);
    EXPECT_EQ(shown.text, "PLAY");

    // Language 0 is the English of the phrases themselves; French, the first one added, is 1.
    texts.SetLanguage(1);
    ui().UpdateLayout();
    EXPECT_EQ(shown.text, "JOUER");
    EXPECT_EQ(level.text, "NIVEAU 12 (CITY)");
    EXPECT_EQ(coins.text, "1 PIÈCE");
    coins.SetPlural("{0} COIN", "{0} COINS", 0);  // French counts 0 with 1
    EXPECT_EQ(coins.text, "0 PIÈCE");
    EXPECT_EQ(hidden.text, "GAME");  // not on screen yet
    hiddenGo.SetActive(true);
    // Becoming active is enough to bring the phrase up to date; no layout pass runs between the
    // two lines.
    EXPECT_EQ(hidden.text, "JEU");

    shown.setText("3 / 5");  // text set as it is forgets the phrase
    texts.SetLanguage(0);
    ui().UpdateLayout();
    EXPECT_EQ(shown.text, "3 / 5");
    EXPECT_EQ(hidden.text, "GAME");
    // The runtime holds a pointer to the local catalogue and outlives this test body, so the
    // pointer must be cleared before the catalogue is destroyed.
    rt().SetTexts(nullptr);
}

}  // namespace
}  // namespace lf::test

// The game's languages: the shipped catalogue is complete in every language and the fonts hold
// its letters; the language a start chooses from --lang, the stored choice and the system's
// locale; and the settings row that switches it while the game runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "content/names.h"
#include "engine/core/catalogue.h"
#include "engine/core/po_file.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/ui_system.h"
#include "game/core/saved_keys.h"
#include "game/menus/main_menu.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/texts.h"
#include "platform/ui.h"
#include "support/memory_services.h"
#include "support/ui_finger.h"

namespace lf::test {
namespace {

const std::vector<std::string> kShipped = {"en", "de", "fr", "es", "pt_BR", "it", "pl", "tr", "ru"};

// A host on in-memory services whose store may hold a choice before it starts.
struct Started {
    explicit Started(app::HostOptions options, int storedLanguage = -2) : services(1) {
        if (storedLanguage != -2) services.prefs.SetInt(SavedKeys::Language, storedLanguage);
        options.headless = true;
        options.audioDevice = false;
        host = std::make_unique<app::GameHost>(services.Services(), options);
    }
    std::string Code() {
        const Texts& t = host->runtime().texts();
        return std::string(t.languages()[static_cast<std::size_t>(t.language())].code);
    }
    MemoryServices<> services;
    std::unique_ptr<app::GameHost> host;
};

TEST(Languages, TheCatalogueIsCompleteInEveryLanguageAndTheFontsHoldItsLetters) {
    Catalogue c;
    ASSERT_TRUE(c.Load(std::string(LANEFIRE_SOURCE_DATA_DIR) + "/locale", nullptr));
    std::vector<std::string> codes;
    for (const Language& l : c.languages()) codes.emplace_back(l.code);
    EXPECT_EQ(codes, kShipped);
    const auto phrases = c.phrases();
    ASSERT_GT(phrases.size(), 50u);
    for (const Catalogue::Book& book : c.books()) {
        if (book.code == "en") continue;
        EXPECT_NE(book.name, book.code) << book.code << " names itself";
        EXPECT_EQ(book.entries.size(), phrases.size()) << book.code;
        for (const Catalogue::Entry& e : phrases) {
            c.SetLanguage(static_cast<int>(&book - c.books().data()));
            if (e.idPlural.empty()) {
                EXPECT_NE(c.Get(e.context, e.id).data(), e.id.data())
                    << book.code << " lacks \"" << e.id << "\"";
            } else {
                for (long long n : {1, 2, 5, 21})
                    EXPECT_EQ(PlaceholdersOf(c.Plural(e.id, e.idPlural, n)),
                              PlaceholdersOf(e.idPlural))
                        << book.code << " " << e.id << " n=" << n;
            }
        }
    }
    // Every letter of every language is in the regular and the bold face the interface uses.
    std::string error;
    auto fonts = FontMetrics::Load(kFontDir, InterfaceGlyphs(c), &error);
    ASSERT_TRUE(fonts) << error;
    for (char32_t ch : c.characters()) {
        if (ch == '\n') continue;
        EXPECT_TRUE(fonts->face(false).Has(ch)) << "U+" << std::hex << int(ch) << " regular";
        EXPECT_TRUE(fonts->face(true).Has(ch)) << "U+" << std::hex << int(ch) << " bold";
    }
    for (char32_t ch : {U'Ł', U'ś', U'ż', U'ğ', U'ş', U'İ', U'ı', U'Ж', U'ё', U'Ё', U'ç', U'ñ'})
        EXPECT_TRUE(std::binary_search(c.characters().begin(), c.characters().end(), ch))
            << "U+" << std::hex << int(ch) << " is not used";
}

TEST(Languages, AStartSpeaksTheSystemsLanguageUnlessThePlayerChoseOne) {
    const struct {
        std::vector<std::string> system;
        int stored;  // -2: nothing stored
        std::string asked;
        std::string expect;
    } cases[] = {
        {{"de_DE.UTF-8"}, -2, "", "de"},
        {{"pt_BR.UTF-8"}, -2, "", "pt_BR"},
        {{"pt_PT.UTF-8"}, -2, "", "pt_BR"},  // the Portuguese we have
        {{"fr-CA", "en-US"}, -2, "", "fr"},  // a browser's navigator.languages
        {{"tr_TR.UTF-8"}, -2, "", "tr"},
        {{"ru_RU.KOI8-R"}, -2, "", "ru"},
        {{"pl_PL"}, -2, "", "pl"},
        {{"ja_JP.UTF-8", "zh_CN"}, -2, "", "en"},  // none shipped: English
        {{"C"}, -2, "", "en"},
        {{}, -2, "", "en"},
        {{"de_DE.UTF-8"}, 8, "", "ru"},   // the stored choice wins
        {{"de_DE.UTF-8"}, 99, "", "de"},  // a stored index past the list is ignored
        {{"de_DE.UTF-8"}, -1, "", "de"},
        {{"de_DE.UTF-8"}, 8, "it", "it"},  // --lang wins for the run
        {{}, -2, "es_MX", "es"},
    };
    for (const auto& k : cases) {
        app::HostOptions o;
        o.systemLanguages = k.system;
        o.language = k.asked;
        Started s(o, k.stored);
        EXPECT_TRUE(s.host->optionError().empty());
        EXPECT_EQ(s.Code(), k.expect)
            << ::testing::PrintToString(k.system) << " stored " << k.stored << " asked " << k.asked;
    }
    app::HostOptions o;
    o.language = "klingon";
    Started s(o);
    EXPECT_NE(s.host->optionError().find("--lang klingon"), std::string::npos);
    EXPECT_NE(s.host->optionError().find("pt_BR"), std::string::npos);
}

// The settings' language row switches every text at once, and the choice is stored for the next
// start.
TEST(Languages, TheSettingsSwitchTheLanguageOfEveryTextAndStoreIt) {
    app::HostOptions o;
    o.systemLanguages = {"en_GB.UTF-8"};
    Started s(o);
    Runtime& rt = s.host->runtime();
    std::string error;
    ASSERT_TRUE(s.host->AddBackends(nullptr, &s.services.app, &error)) << error;
    ASSERT_TRUE(s.host->RegisterGame(&error)) << error;
    ASSERT_TRUE(rt.StartScene(std::string(content::kGarageScene)));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) rt.Tick(1.0 / 60.0);
    };
    frames(3);
    MainMenu& menu = *rt.FindObjectOfType<MainMenu>();
    EXPECT_EQ(menu.levelText->text, "LEVEL 1");
    GameObject* settings = FindPath(rt, "Canvas/Settings Window");
    ASSERT_NE(settings, nullptr);
    settings->SetActive(true);
    frames(30);
    GameObject* tab = FindShown(rt, "Canvas/Settings Window/Card/Tabs/Game Page Tab");
    ASSERT_NE(tab, nullptr);
    TapCentre(rt, *tab, 1, [&] { frames(1); });
    GameObject* list = FindShown(rt, "Canvas/Settings Window/Card/Game Page/Language");
    ASSERT_NE(list, nullptr);
    Dropdown& d = *list->GetComponent<Dropdown>();
    EXPECT_EQ(d.captionText->text, "English");
    TapCentre(rt, *list, 1, [&] { frames(1); });
    ASSERT_TRUE(d.expanded());
    frames(30);  // a list's entries take taps once they have been on screen a moment
    auto& ui = *rt.GetSubsystem<UiSystem>();
    const Vector2 german = ui.popupItemRect(1).center();  // the list's order: en, de, ...
    for (auto phase : {PointerInput::Phase::Down, PointerInput::Phase::Up}) {
        rt.input().PushPointer({1, phase, german});
        frames(1);
    }
    frames(2);
    EXPECT_EQ(s.Code(), "de");
    EXPECT_EQ(s.services.prefs.GetInt(SavedKeys::Language, -1), 1);
    EXPECT_EQ(d.captionText->text, "Deutsch");
    EXPECT_EQ(menu.levelText->text, "LEVEL 1");  // German says LEVEL too
    GameObject* title = FindShown(rt, "Canvas/Settings Window/Card/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text, "EINSTELLUNGEN");
    GameObject* quality = FindShown(rt, "Canvas/Settings Window/Card/Game Page/Quality");
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->GetComponent<Dropdown>()->captionText->text, "Niedrig");
    settings->SetActive(false);
    frames(2);
    GameObject* play = FindShown(rt, "Canvas/Garage/Play/Text");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponent<Text>()->text, "LOS!");
    // A window shown for the first time since the switch speaks German as well.
    GameObject* shop = FindPath(rt, "Canvas/Coin Shop");
    shop->SetActive(true);
    frames(2);
    EXPECT_EQ(FindShown(rt, "Canvas/Coin Shop/Card/Title")->GetComponent<Text>()->text, "MÜNZSHOP");

    // The next start in the same store speaks German, whatever the system says.
    app::HostOptions next;
    next.headless = true;
    next.audioDevice = false;
    next.systemLanguages = {"fr_FR.UTF-8"};
    app::GameHost again(s.services.Services(), next);
    EXPECT_EQ(again.runtime().texts().language(), 1);
}

}  // namespace
}  // namespace lf::test

// Every screen a player meets, in every language the game ships, on a 9:16 phone, a 9:19.5
// phone with a notch, a 3:4 tablet and a 16:9 screen, at each text size: every text must fit
// its rectangle by the interface's own rule (wrapped, or shrunk no further than its floor, no
// word broken) and lie inside the part of the screen clear of the notch. A made-up language
// that brackets every phrase shows that every text a player reads comes from the catalogue, and
// the catalogue holds no phrase that nothing asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/desktop_settings.h"
#include "content/names.h"
#include "engine/core/catalogue.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/ui_system.h"
#include "game/core/bandit_params.h"
#include "game/core/saved_keys.h"
#include "game/menus/bindings_window.h"
#include "game/menus/coin_store.h"
#include "game/menus/desktop_texts.h"
#include "game/menus/main_menu.h"
#include "game/menus/pause_menu.h"
#include "game/menus/tab_group.h"
#include "game/menus/video_offer.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/world/level_manager.h"
#include "platform/ads.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/texts.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/ui_finger.h"

namespace lf::test {
namespace {

struct Shape {
    const char* name;
    Vector2 pixels;
    SafeAreaInsets insets;
};
constexpr Shape kShapes[] = {
    {"9:16", {1080, 1920}, {}},
    {"9:19.5 notch", {1080, 2340}, {130, 68, 0, 0}},
    {"3:4 tablet", {1536, 2048}, {}},
    {"16:9", {1920, 1080}, {}},
};

// Passes every lookup to the catalogue and remembers what was asked for.
class RecordingTexts final : public Texts {
  public:
    explicit RecordingTexts(Catalogue& c) : c_(c) {}
    std::span<const Language> languages() const override { return c_.languages(); }
    int language() const override { return c_.language(); }
    void SetLanguage(int index) override { c_.SetLanguage(index); }
    std::uint32_t generation() const override { return c_.generation(); }
    std::string_view Get(std::string_view english) const override { return Get({}, english); }
    std::string_view Get(std::string_view context, std::string_view english) const override {
        asked.emplace(context, english);
        return c_.Get(context, english);
    }
    std::string_view Plural(std::string_view english, std::string_view plural,
                            long long n) const override {
        asked.emplace("", english);
        return c_.Plural(english, plural, n);
    }
    std::span<const char32_t> characters() const override { return c_.characters(); }

    mutable std::set<std::pair<std::string, std::string>> asked;

  private:
    Catalogue& c_;
};

// A desktop's window, as far as the settings need one: it can go full screen.
class DesktopScreen final : public Screen {
  public:
    bool canFullScreen() const override { return true; }
};

// A key's own letter or digit, or a function key: shown as the keyboard marks it.
bool KeyCap(std::string_view s) {
    if (s.size() == 1) return true;
    return s.size() <= 3 && s[0] == 'F' && std::all_of(s.begin() + 1, s.end(), ::isdigit);
}

bool HasLetters(std::string_view s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

std::string PathOf(const GameObject& go) {
    std::string path(go.name());
    for (const Transform* t = go.transform().parent(); t; t = t->parent())
        path = std::string(t->gameObject().name()) + "/" + path;
    return path;
}

class TextFitTest : public ::testing::Test {
  protected:
    TextFitTest() : game_(7), texts_(game_.host().catalogue()) {
        Catalogue& c = game_.host().catalogue();
        // The made-up language: every phrase in brackets, so any text shown without them
        // did not come from the catalogue.
        std::ostringstream po;
        po << "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
        auto quoted = [](std::string_view s) {
            std::string q;
            for (char ch : s) {
                if (ch == '"' || ch == '\\') q += '\\';
                if (ch == '\n')
                    q += "\\n";
                else
                    q += ch;
            }
            return q;
        };
        for (const Catalogue::Entry& e : c.phrases()) {
            if (!e.context.empty()) po << "msgctxt \"" << quoted(e.context) << "\"\n";
            po << "msgid \"" << quoted(e.id) << "\"\n";
            if (e.idPlural.empty()) {
                po << "msgstr \"[" << quoted(e.id) << "]\"\n\n";
            } else {
                po << "msgid_plural \"" << quoted(e.idPlural) << "\"\n";
                po << "msgstr[0] \"[" << quoted(e.id) << "]\"\nmsgstr[1] \"[" << quoted(e.idPlural)
                   << "]\"\n\n";
            }
        }
        std::string error;
        EXPECT_TRUE(c.AddLanguage("xx", po.str(), &error)) << error;
        pseudo_ = static_cast<int>(c.languages().size()) - 1;
        rt().SetTexts(&texts_);
        // The desktop's settings too: the full-screen switch and the bindings windows.
        rt().SetScreen(&screen_);
        rt().input().SetKeyboardPresent(true);
    }
    ~TextFitTest() override {
        rt().SetTexts(nullptr);
        rt().SetScreen(nullptr);
    }

    Runtime& rt() { return game_.rt(); }
    UiSystem& ui() { return *rt().GetSubsystem<UiSystem>(); }
    void Frames(int n) { game_.Frames(n); }
    GameObject* Shown(std::string_view path) { return FindShown(rt(), path); }
    // Shows or hides an object by its path; a missing one fails the test.
    void SetShown(std::string_view path, bool shown) {
        GameObject* go = FindPath(rt(), path);
        if (!go) ADD_FAILURE() << "no " << path;
        if (go) go->SetActive(shown);
    }
    void Tap(std::string_view path) {
        GameObject* go = FindShown(rt(), path);
        if (!go) ADD_FAILURE() << path << " is not shown";
        if (go) TapCentre(rt(), *go, 1, [this] { Frames(1); });
    }

    // Lays the screen as it stands out on every screen, at every text size, in every language.
    void Check(const std::string& screenName, bool fromCatalogue = true) {
        ++screensChecked_;
        const int languages = static_cast<int>(texts_.languages().size());
        for (const Shape& s : kShapes) {
            ui().SetScreenSize(s.pixels);
            ui().SetSafeArea(s.insets);
            for (float scale : {1.0f, 1.25f, 1.5f}) {
                ui().SetTextScale(scale);
                for (int lang = 0; lang < languages; ++lang) {
                    texts_.SetLanguage(lang);
                    ui().BuildDrawList();
                    const std::string where = screenName + ", " + s.name + ", " +
                                              std::to_string(int(scale * 100)) + "%, " +
                                              std::string(texts_.languages()[lang].code);
                    CheckLaidOut(where, fromCatalogue && lang == pseudo_);
                    if (lang == 0 && &s == &kShapes[0]) MeasureGrowth(scale);
                }
            }
        }
        texts_.SetLanguage(0);
        ui().SetScreenSize({540, 960});
        ui().SetSafeArea({});
        ui().SetTextScale(1);
        ui().BuildDrawList();
    }

    void CheckLaidOut(const std::string& where, bool pseudo) {
        const Rect safe = ui().safeRect();
        std::vector<Text*> texts;
        for (GameObject* o : rt().objects()) {
            if (!o->activeInHierarchy()) continue;
            if (auto* t = o->GetComponent<Text>(); t && t->enabled() && !t->text.empty())
                texts.push_back(t);
        }
        textsChecked_ += static_cast<int>(texts.size());
        for (Text* t : texts) {
            const TextFit& fit = t->lastFit();
            const std::string name = PathOf(t->gameObject());
            if (!fit.fits) {
                const Rect box = t->GetComponent<RectTransform>()->pixelRect();
                char why[160];
                std::snprintf(why, sizeof why,
                              "%s (%d lines %.0f x %.0f px at %.1f px, in %.0f x %.0f)",
                              fit.brokeWord ? "breaks a word" : "does not fit its rectangle",
                              fit.lines, fit.width, fit.height, fit.size, box.width, box.height);
                Fail(where, name, t->text, why);
            }
            if (pseudo && HasLetters(t->text) && t->text.find('[') == std::string::npos &&
                !IsLanguageName(*t) && !KeyCap(t->text))
                Fail(where, name, t->text, "is not from the catalogue");
        }
        const auto commands = ui().drawList().commands();
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const UiDrawCommand& c = commands[i];
            if (c.type != UiDrawType::Text) continue;
            constexpr float kSlack = 1.5f;
            if (c.x0 < safe.xMin() - kSlack || c.x1 > safe.xMax() + kSlack ||
                c.y0 < safe.yMin() - kSlack || c.y1 > safe.yMax() + kSlack)
                Fail(where, "a line", std::string(c.text), "leaves the safe area");
            if (CoveredLater(commands, i)) {
                char why[160];
                std::snprintf(why, sizeof why,
                              "runs under a control drawn over it (%.0f,%.0f-%.0f,%.0f under "
                              "%.0f,%.0f-%.0f,%.0f)",
                              c.x0, c.y0, c.x1, c.y1, coveredBy_.x0, coveredBy_.y0, coveredBy_.x1,
                              coveredBy_.y1);
                Fail(where, "a line", std::string(c.text), why);
            }
        }
        for (const TextFit& f : ui().popupFits())
            if (!f.fits) Fail(where, "an open list", "", "an entry does not fit");
    }

    // How much larger the text size setting makes the texts on screen (English, 9:16).
    void MeasureGrowth(float scale) {
        for (GameObject* o : rt().objects()) {
            auto* t = o->GetComponent<Text>();
            auto* r = o->GetComponent<RectTransform>();
            if (!o->activeInHierarchy() || !t || !r || t->text.empty()) continue;
            const float asked = t->fontSize * r->pixelsPerUnit().y;
            if (asked > 0) growth_[scale].push_back(t->lastFit().size / asked);
        }
    }

    // A line of text that something small and opaque drawn after it (a button, a badge) covers
    // in part: a long text running under a neighbour. A line behind a whole window is not shown
    // at all and does not count.
    bool CoveredLater(std::span<const UiDrawCommand> commands, std::size_t line) {
        const UiDrawCommand& t = commands[line];
        const Vector2 screen = ui().screenSize();
        const float large = screen.x * screen.y * 0.08f;  // a card, not a control
        // An open list lies over the page on purpose, and its own entries lie on it.
        const Rect popup = ui().popupRect();
        if (popup.width > 0 && t.x1 > popup.xMin() && t.x0 < popup.xMax() && t.y1 > popup.yMin() &&
            t.y0 < popup.yMax())
            return false;
        bool covered = false;
        for (std::size_t j = line + 1; j < commands.size(); ++j) {
            UiDrawCommand c = commands[j];
            if (c.type == UiDrawType::Triangle) {  // a play mark, an arrow: its bounding box
                c.x0 = std::min({c.p0.x, c.p1.x, c.p2.x});
                c.x1 = std::max({c.p0.x, c.p1.x, c.p2.x});
                c.y0 = std::min({c.p0.y, c.p1.y, c.p2.y});
                c.y1 = std::max({c.p0.y, c.p1.y, c.p2.y});
            }
            const bool shape = c.type == UiDrawType::FilledRect ||
                               c.type == UiDrawType::RoundedRect || c.type == UiDrawType::Image ||
                               c.type == UiDrawType::Triangle ||
                               (c.type == UiDrawType::Circle && c.thickness == 0);
            if (!shape || c.color.a < 100) continue;
            const float w = std::min(t.x1, c.x1) - std::max(t.x0, c.x0);
            const float h = std::min(t.y1, c.y1) - std::max(t.y0, c.y0);
            if (w < 2 || h < 2) continue;
            // Behind a window's card or dimmer.
            if ((c.x1 - c.x0) * (c.y1 - c.y0) >= large) return false;
            if (c.color.a < 200) continue;
            covered = true;
            coveredBy_ = c;
        }
        return covered;
    }

    bool IsLanguageName(const Text& t) const {
        for (const Language& l : texts_.languages())
            if (t.text == l.name) return true;
        return false;
    }

    void Fail(const std::string& where, const std::string& name, const std::string& text,
              const std::string& what) {
        // One line per text and fault, with the first place it was seen.
        const std::string key = name + " \"" + text + "\" " + what.substr(0, what.find(" ("));
        if (faults_.emplace(key, where).second && faults_.size() <= 60)
            ADD_FAILURE() << where << ": " << name << " \"" << text << "\" " << what;
    }

    HeadlessGame<> game_;
    RecordingTexts texts_;
    DesktopScreen screen_;
    UiDrawCommand coveredBy_;
    int pseudo_ = 0;
    int screensChecked_ = 0;
    long textsChecked_ = 0;
    std::map<float, std::vector<float>> growth_;
    std::map<std::string, std::string> faults_;
};

// A listener for ads the test shows itself.
struct NoListener final : VendorAdsListener {};

TEST_F(TextFitTest, EveryScreenInEveryLanguageOnEveryShapeOfScreen) {
    Prefs& prefs = rt().prefs();
    // ---- the first start
    ASSERT_TRUE(rt().StartScene(std::string(content::kStartupScene)));
    Frames(5);
    ASSERT_NE(Shown("Privacy Panel"), nullptr);
    Check("privacy question");
    Tap("Privacy Panel/Card/Accept");
    Frames(40);
    Check("splash");

    // ---- the garage
    ASSERT_TRUE(rt().StartScene(std::string(content::kGarageScene)));
    Frames(5);
    MainMenu& menu = *rt().FindObjectOfType<MainMenu>();
    Check("garage");
    prefs.SetInt(HealthUpgradeKey(0), 6);
    menu.LoadUpgrade();
    Frames(2);
    Check("garage, an upgrade complete");
    // Each car for sale, and the confirmation that names it and its price.
    prefs.SetInt(StaticParams::TotalCoins, 1000000);
    for (std::size_t car = 1; car < content::kPlayerCars.size(); ++car) {
        menu.NextCar(true);
        Frames(2);
        const std::string which = car == 1 ? "a car for sale" : "car " + std::to_string(car + 1);
        Check("garage, " + which);
        menu.BuyCar();
        Frames(30);
        ASSERT_NE(Shown("Canvas/Car Confirmation"), nullptr) << which;
        Check("buying " + which);
        menu.CancelBuyCar();
    }
    prefs.SetInt(StaticParams::TotalCoins, 0);
    SetShown("Links/More Games/Amazon Caption", true);
    SetShown("Links/More Games/Store Caption", false);
    Check("garage of the Amazon build");

    SetShown("Canvas/Coin Shop", true);
    Frames(30);
    Check("coin shop");
    CoinStore& store = *rt().FindObjectOfType<CoinStore>();
    store.RequestPurchase(2);
    Frames(30);
    Check("purchase confirmation");
    store.CancelPurchase();
    SetShown("Canvas/Coin Shop", false);
    // With a video ready, the window offers free coins beside the coin shop; without, it
    // sends the player to the shop (put up by hand: the garage's services have a video ready).
    rt().secondNetwork().CacheRewardedVideo("Default");
    Frames(60);
    SetShown("Canvas/Offer Window", true);
    Frames(30);
    ASSERT_NE(Shown("Canvas/Offer Window/Card/Offer Video"), nullptr);
    Check("not enough coins, a video on offer");
    VideoOffer& offer = *Shown("Canvas/Offer Window")->GetComponent<VideoOffer>();
    offer.body->SetPhrase(offer.withoutVideo);
    offer.videoButton->SetActive(false);
    offer.card->sizeDelta.y = offer.cardHeightWithout;
    Check("not enough coins");
    SetShown("Canvas/Offer Window", false);

    SetShown("Canvas/Settings Window", true);
    Frames(30);
    GameObject& settings = *FindShown(rt(), "Settings Window");
    TabGroup* tabs = settings.GetComponentInChildren<TabGroup>();
    ASSERT_NE(tabs, nullptr);
    for (int page = 0; page < static_cast<int>(tabs->tabs.size()); ++page) {
        tabs->Show(page);
        Frames(2);
        Check("settings, page " + std::to_string(page + 1));
        std::vector<Dropdown*> lists;
        settings.GetComponentsInChildren<Dropdown>(lists);
        for (Dropdown* d : lists) {
            if (!d->gameObject().activeInHierarchy()) continue;
            d->Show();
            Frames(1);
            Check("settings, page " + std::to_string(page + 1) + ", the list of " +
                  std::string(d->gameObject().name()));
            d->Hide();
        }
    }
    // The bindings windows, showing what is bound and waiting for a key or a button.
    for (const std::string_view name : {content::kKeyboardBindings, content::kControllerBindings}) {
        Transform* window = settings.transform().Find(name);
        ASSERT_NE(window, nullptr) << name;
        window->gameObject().SetActive(true);
        Frames(30);
        Check(std::string(name));
        BindingsWindow& bindings = *window->gameObject().GetComponent<BindingsWindow>();
        bindings.Choose(0, 1);
        Frames(2);
        Check(std::string(name) + " waiting");
        bindings.StopWaiting();
        window->gameObject().SetActive(false);
    }
    settings.SetActive(false);
    const int rows = BanditParams::Instante(rt()).levelCount();
    prefs.SetInt(StaticParams::CurrentLevel, rows);
    menu.Start();
    Frames(2);
    Check("garage in FREE RIDE");
    SetShown("Canvas/Loading", true);
    Frames(2);
    Check("garage loading");
    // The word about the saved game, over the garage at the start.
    for (PrefsNotice notice : {PrefsNotice::NewGame, PrefsNotice::NotSaved}) {
        game_.prefs.SetNotice(notice);
        ASSERT_TRUE(rt().StartScene(std::string(content::kGarageScene)));
        Frames(30);
        ASSERT_NE(Shown("Canvas/Save Notice"), nullptr);
        Check("the save notice " + std::to_string(static_cast<int>(notice)));
        SetShown("Canvas/Save Notice", false);
    }

    // ---- the level: the first run's help with each control scheme, the calls and the boss's
    // banner and marker, warnings, pause, settings, the end panels
    prefs.SetInt(StaticParams::CurrentLevel, 0);
    prefs.SetInt(SavedKeys::Tutorial, 0);
    for (int scheme : {0, 1}) {
        prefs.SetInt(SavedKeys::ControlScheme, scheme);
        prefs.DeleteKey(SavedKeys::SteerHelp);
        ASSERT_TRUE(rt().StartScene(std::string(content::kLevelScene)));
        Frames(90);
        Check("level, a first run, control scheme " + std::to_string(scheme));
    }
    for (const char* shown :
         {"Canvas/Aim Call", "Canvas/Boss Banner", "Canvas/Enemy Markers/Boss Marker"})
        SetShown(shown, true);
    // The marker follows its boss; here it stands in the middle of the road.
    if (GameObject* marker = FindShown(rt(), "Canvas/Enemy Markers/Boss Marker"))
        marker->GetComponent<RectTransform>()->setAnchoredPosition({540, 1100});
    Check("level, the calls, the boss's banner and marker");
    for (const char* shown :
         {"Canvas/Aim Call", "Canvas/Boss Banner", "Canvas/Enemy Markers/Boss Marker"})
        SetShown(shown, false);
    Check("level");
    ScoreManager& score = *rt().FindObjectOfType<ScoreManager>();
    for (const char* warning : {"AVOID RAY", "AVOID BOMB"}) {
        score.Avoid(warning);
        Frames(20);
        Check(std::string("warning ") + warning);
    }
    rt().FindObjectOfType<PauseMenu>()->Pause();
    Frames(40);
    Check("pause");
    GameObject* levelSettings = nullptr;
    for (GameObject* o : rt().objects())
        if (o->name() == "Settings Window") levelSettings = o;
    ASSERT_NE(levelSettings, nullptr);
    levelSettings->SetActive(true);
    Frames(30);
    Check("settings over the pause");
    levelSettings->SetActive(false);
    rt().FindObjectOfType<PauseMenu>()->Resume();
    Frames(5);
    score.Finish(true);
    for (int i = 0; i < 60 * 4; ++i) Frames(1);
    Check("win");
    if (GameObject* offer = score.doubleCoinsButton.get()) offer->SetActive(true);
    Check("win, x2 COINS on offer");
    SetShown("Panels/Loading Panel", true);
    Frames(2);
    Check("level loading");

    ASSERT_TRUE(rt().StartScene(std::string(content::kLevelScene)));
    Frames(30);
    ScoreManager& lost = *rt().FindObjectOfType<ScoreManager>();
    lost.Finish(false);
    for (int i = 0; i < 60 * 4; ++i) Frames(1);
    Check("loss");
    // Every cause of a loss in its words (and one that is none of them).
    for (int cause = 0; cause <= 9; ++cause) {
        lost.lost = false;  // the first death of a run is the one told
        lost.ShowDeathCause(static_cast<FrontCrash::DeathFrom>(cause));
        Check("loss by cause " + std::to_string(cause));
    }

    prefs.SetInt(StaticParams::CurrentLevel, rows);
    ASSERT_TRUE(rt().StartScene(std::string(content::kLevelScene)));
    Frames(120);
    Check("FREE RIDE");
    rt().FindObjectOfType<ScoreManager>()->Finish(false);
    for (int i = 0; i < 60 * 4; ++i) Frames(1);
    Check("FREE RIDE's record");

    // ---- ads over the garage, from both services: running, and once they may be closed
    prefs.SetInt(StaticParams::CurrentLevel, 0);
    ASSERT_TRUE(rt().StartScene(std::string(content::kGarageScene)));
    Frames(60 * 3);
    NoListener listener;
    SecondNetwork& network = rt().secondNetwork();
    const std::function<void()> shows[] = {
        [&] { rt().vendorAds().Show(content::kVendorInterstitialZone, &listener); },
        [&] { rt().vendorAds().Show(content::kVendorRewardedZone, &listener); },
        [&] { network.ShowInterstitial("Default"); },
        [&] { network.ShowRewardedVideo("Default"); },
    };
    rt().vendorAds().Load(content::kVendorInterstitialZone, &listener);
    rt().vendorAds().Load(content::kVendorRewardedZone, &listener);
    network.CacheInterstitial("Default");
    network.CacheRewardedVideo("Default");
    for (int i = 0; i < 4; ++i) {
        Frames(60 * 3);
        shows[i]();
        Frames(3);
        const std::string which = "ad " + std::to_string(i + 1);
        ASSERT_NE(FindShown(rt(), "AdOverlay"), nullptr) << which;
        Check(which);
        // Headless ads end by themselves: the words of an ad that is over are put up by hand.
        GameObject* countdown = FindShown(rt(), "AdOverlay/AdCountdown");
        ASSERT_NE(countdown, nullptr);
        countdown->GetComponent<Text>()->SetPhrase(
            i % 2 == 0 ? "You can close the ad now" : "Reward earned! Close to collect it");
        SetShown("AdOverlay/AdClose", true);
        SetShown("AdOverlay/AdSkip", false);
        Check(which + " that is over");
        for (int f = 0; f < 60 * 40 && FindShown(rt(), "AdOverlay"); ++f) Frames(1);
        if (i % 2 == 1) {
            if (i == 1) rt().vendorAds().Load(content::kVendorInterstitialZone, &listener);
        }
    }
    rt().vendorAds().Forget(&listener);

    // ---- the developer's list of scenes shows the level lists' records (its own names are the
    // developer's, not from the catalogue)
    ASSERT_TRUE(rt().StartScene(std::string(content::kSceneListScene)));
    Frames(3);
    Check("the list of scenes", false);

    // Every phrase of the catalogue is asked for somewhere on these screens.
    // Looked up by the catalogue itself, names of keys and buttons a player may bind, and the
    // browser page's own words (the page shows those itself).
    const std::set<std::string> vocabulary = {std::string(Catalogue::kNameContext),
                                              std::string(DesktopTexts::KeyNames),
                                              std::string(DesktopTexts::ButtonNames), "web page"};
    // And the desktop menu's entry, which the package's build translates from the catalogue.
    std::set<std::string> menuEntry;
    std::ifstream entry(std::string(LANEFIRE_SOURCE_DATA_DIR) +
                        "/../packaging/org.lanefire.game.desktop");
    for (std::string line; std::getline(entry, line);)
        for (const char* key : {"Name=", "GenericName=", "Comment=", "Keywords="})
            if (line.rfind(key, 0) == 0) menuEntry.insert(line.substr(std::strlen(key)));
    EXPECT_EQ(menuEntry.size(), 4u);
    std::vector<std::string> unused;
    for (const Catalogue::Entry& e : game_.host().catalogue().phrases())
        if (!texts_.asked.count({e.context, e.id}) && !vocabulary.count(e.context) &&
            !(e.context.empty() && menuEntry.count(e.id)))
            unused.push_back(e.id);
    EXPECT_TRUE(unused.empty()) << "phrases nothing asks for: " << ::testing::PrintToString(unused);
    EXPECT_GT(screensChecked_, 25);
    std::printf("%d screens, %ld texts laid out and checked\n", screensChecked_, textsChecked_);
    for (auto& [scale, g] : growth_) {
        std::sort(g.begin(), g.end());
        std::printf("text size %.0f%%: texts drawn at %.2f (median) of their size, %.2f to %.2f\n",
                    scale * 100, g[g.size() / 2], g.front(), g.back());
    }
}

}  // namespace
}  // namespace lf::test

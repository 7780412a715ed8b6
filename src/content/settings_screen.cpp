/*
 * Builds the settings window: a card with a tab row above pages whose rows pair a label with a
 * control. BuildSettingsScreen makes the window and its pages, adds rows through the SettingsPage
 * methods, and hands the controls to the settings components on the window. Every row method draws
 * on the page's row counter, so the order of the calls is the order on screen. MakeTabs comes
 * after all rows, because the final counts decide which pages get a tab and how wide the tabs are.
 */
#include "content/settings_screen.h"

#include <cassert>
#include <deque>
#include <string>
#include <vector>

#include "content/desktop_settings.h"
#include "content/interface_parts.h"
#include "content/menu_widgets.h"
#include "game/menus/control_settings.h"
#include "game/menus/ghost_setting.h"
#include "game/menus/language_setting.h"
#include "game/menus/settings.h"
#include "game/menus/tab_group.h"
#include "game/menus/view_settings.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr Vector2 kCard{960, 1400};
constexpr float kTabsTop = 170;  // the tab row's top below the card's top, under the title
constexpr float kTabHeight = 104;
constexpr float kPageTop = 330;  // the pages' top below the card's top
constexpr float kRowStep = 150;
constexpr float kInset = 70;  // the rows' left and right margins inside the card

// Measured from the page's top edge, with negative values going down: row 0 is centred at -75, row
// 1 at -225.
float RowCentre(int row) {
    return -(kRowStep * (static_cast<float>(row) + 0.5f));
}
// For a control anchored to the page's top right corner, so the negative x moves it inward by the
// margin.
Vector2 RightOfRow(int row) {
    return {-kInset, RowCentre(row)};
}

// With the pivot on the middle of the right edge, the position from RightOfRow places that edge,
// and controls of different widths line up at the margin.
void PivotRight(Component& c) {
    c.GetComponent<RectTransform>()->pivot = {1, 0.5f};
}

}  // namespace

// Claims the next row and puts its label there. The label object's name gets " Label" added, which
// keeps it distinct from the control that the caller creates under the same page.
int SettingsPage::NextRow(std::string_view name, std::string_view label) {
    const int row = rows_++;
    // The counter has already moved on here, so the sixth row passes with rows_ at 6 and a seventh
    // stops.
    assert(rows_ <= kMaxRows && "a settings page holds six rows: add a page");
    std::string labelName(name);
    labelName += " Label";
    // The label spans 70 to 510 on the 960 wide card. A dropdown 380 wide that ends at the right
    // margin starts at 510 too, so neither can grow without overlapping the other.
    GameObject& go = Pinned(e_, page_, labelName, {0, 1}, {kInset, RowCentre(row)}, {440, 110});
    go.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    Text& text = Label(go, label, 50, Color::white());
    text.alignment = TextAnchor::MiddleLeft;
    text.wrap = true;
    return row;
}

Toggle& SettingsPage::Switch(std::string_view name, std::string_view label) {
    const int row = NextRow(name, label);
    Toggle& t = MenuSwitch(e_, page_, name, {1, 1}, RightOfRow(row));
    PivotRight(t);
    return t;
}

// The options may be empty: the language, text size and palette rows start without any.
Dropdown& SettingsPage::Choice(std::string_view name, std::string_view label,
                               std::span<const std::string> options) {
    const int row = NextRow(name, label);
    GameObject& go = Pinned(e_, page_, name, {1, 1}, RightOfRow(row), {380, 110});
    go.GetComponent<RectTransform>()->pivot = {1, 0.5f};
    Image& face = Fill(go, menu::kTrack, menu::kCorner);
    face.outlineColor = {1, 1, 1, 0.15f};
    face.outlineWidth = 4;
    Dropdown& d = go.AddComponent<Dropdown>();
    GameObject& caption = Stretched(e_, go.transform(), "Label");
    // The right margin of 100 keeps long captions off the arrow, which takes up the strip from 40
    // to 84 units inside the right edge.
    caption.GetComponent<RectTransform>()->Stretch(36, 0, 100, 0);
    Text& text = Label(caption, "", 46);
    text.alignment = TextAnchor::MiddleLeft;
    text.outlineWidth = 0;
    d.captionText = &text;
    GameObject& arrow = Pinned(e_, go.transform(), "Arrow", {1, 0.5f}, {-40, 0}, {44, 28});
    arrow.GetComponent<RectTransform>()->pivot = {1, 0.5f};
    Image& a = Fill(arrow, menu::kMuted);
    a.shape = ImageShape::ArrowDown;
    // The arrow lies over the dropdown's face, so it must not catch the taps meant for the face.
    a.raycastTarget = false;
    d.AddOptions(options);
    d.itemFontSize = 46;
    return d;
}

// Takes the label's row and the one below it, then lifts the slider by 55 towards its label. For
// the music volume the label is in row 2 and the slider in row 3, at -525 + 55 = -470.
Slider& SettingsPage::WideSlider(std::string_view name, std::string_view label) {
    NextRow(name, label);
    const int row = rows_++;
    return MenuSlider(e_, page_, name, {0.5f, 1}, {0, RowCentre(row) + 55},
                      {kCard.x - 2 * kInset, 90}, menu::kBlue, true);
}

Button& SettingsPage::Action(std::string_view name, std::string_view label,
                             std::string_view caption) {
    const int row = NextRow(name, label);
    Button& b =
        MenuButton(e_, page_, name, caption, menu::kGrey, {1, 1}, RightOfRow(row), {380, 120}, 46);
    PivotRight(b);
    return b;
}

namespace {

// The pages in their tabs' order, each a rectangle under the tab row (a deque keeps the pages
// where they are while more are added).
struct Pages {
    // The three containers run in parallel: AddPage appends one entry to each, and MakeTabs reads
    // them with one index. The titles are views, so their text must outlive this struct; the
    // callers pass string literals.
    std::vector<std::string_view> titles;
    std::vector<GameObject*> roots;
    std::deque<SettingsPage> pages;
};

SettingsPage& AddPage(Engine& e, Transform& card, Pages& pages, std::string_view name,
                      std::string_view title) {
    GameObject& root = e.CreateObject(name, &card);
    // Leaves room above the page for the title and tabs, and 230 units below it for the DONE
    // button.
    root.AddComponent<RectTransform>().Stretch(0, 230, 0, kPageTop);
    pages.titles.push_back(title);
    pages.roots.push_back(&root);
    return pages.pages.emplace_back(e, root.transform());
}

// A tab for every page that has rows, side by side across the card; a page without rows stays
// hidden.
void MakeTabs(Engine& e, Transform& card, Pages& pages) {
    TabGroup& group = card.gameObject().AddComponent<TabGroup>();
    group.chosenColor = menu::kBlue;
    group.idleColor = menu::kTrack;
    int used = 0;
    for (const SettingsPage& p : pages.pages) used += p.rows() > 0 ? 1 : 0;
    // Only pages with rows share the width: four give 820 / 4 = 205 units each. At least one page
    // must have rows, or this divides by zero.
    const float width = (kCard.x - 2 * kInset) / static_cast<float>(used);
    GameObject& row = Pinned(e, card, "Tabs", {0.5f, 1}, {0, -kTabsTop - kTabHeight / 2},
                             {kCard.x - 2 * kInset, kTabHeight});
    // Counts the tabs made, while i counts the pages, so a hidden page leaves no hole in the row.
    int slot = 0;
    for (std::size_t i = 0; i < pages.pages.size(); ++i) {
        if (pages.pages[i].rows() == 0) {
            pages.roots[i]->SetActive(false);
            continue;
        }
        std::string name(pages.roots[i]->name());
        name += " Tab";
        Button& tab =
            MenuButton(e, row.transform(), name, pages.titles[i], menu::kTrack, {0, 0.5f},
                       {width * static_cast<float>(slot) + 8, 0}, {width - 16, kTabHeight}, 40);
        // One word on a flat tab: no outline, so a long word keeps more of its size.
        Text& caption = ButtonLabel(tab);
        caption.SetPhraseIn("settings tab", pages.titles[i]);
        caption.outlineWidth = 0;
        group.tabs.push_back({tab, tab.GetComponent<Image>(), *pages.roots[i]});
        ++slot;
    }
}

}  // namespace

GameObject& BuildSettingsScreen(Engine& e, Transform& canvas) {
    Transform* card = nullptr;
    GameObject& window = MenuWindow(e, canvas, "Settings Window", kCard, &card);
    CardTitle(e, *card, "SETTINGS");
    auto& settings = window.AddComponent<Settings>();

    Pages pages;
    SettingsPage& sound = AddPage(e, *card, pages, "Sound Page", "SOUND");
    SettingsPage& game = AddPage(e, *card, pages, "Game Page", "GAME");
    // How the car is driven and aimed (schemes, vibration, keys).
    SettingsPage& controls = AddPage(e, *card, pages, "Controls Page", "CONTROLS");
    // How the game looks and reads (text, colours, motion, the window).
    SettingsPage& view = AddPage(e, *card, pages, "View Page", "VIEW");

    settings.Music = sound.Switch("Music", "MUSIC");
    settings.Effect = sound.Switch("Effects", "EFFECTS");
    settings.musicVolume = sound.WideSlider("Music Volume", "MUSIC VOLUME");

    std::vector<std::string> qualities;
    // Choice takes a span of std::string, so the names are gathered in a vector that outlives the
    // call.
    for (const std::string& n : e.app().qualityNames()) qualities.push_back(n);
    settings.qualityDrop = game.Choice("Quality", "QUALITY", qualities);
    settings.qualityDrop->optionsArePhrases = true;
    settings.qualityDrop->phraseContext = "graphics quality";
    auto& language = window.AddComponent<LanguageSetting>();
    language.languageDrop = game.Choice("Language", "LANGUAGE", {});

    auto& look = window.AddComponent<ViewSettings>();
    look.textSizeDrop = view.Choice("Text Size", "TEXT SIZE", {});
    look.paletteDrop = view.Choice("Palette", "COLOURS", {});
    look.reduceMotion = view.Switch("Reduce Motion", "REDUCE MOTION");

    auto& hands = window.AddComponent<ControlSettings>();
    std::vector<std::string> schemes(ControlSettings::kSchemeNames.begin(),
                                     ControlSettings::kSchemeNames.end());
    hands.scheme = controls.Choice("Control Scheme", "TOUCH", schemes);
    hands.scheme->optionsArePhrases = true;
    hands.scheme->phraseContext = "control scheme";
    hands.vibration = controls.Switch("Vibration", "VIBRATION");
    // Any row added to the view page in this call lands between Reduce Motion and the ghost
    // switch.
    AddDesktopSettings(e, window, controls, view);
    window.AddComponent<GhostSetting>().show = view.Switch("Ghost", "FREE RIDE GHOST");

    // Has to follow the last row: a page that is empty at this point is hidden and gets no tab.
    MakeTabs(e, *card, pages);

    Button& done = MenuButton(e, *card, "Close Settings", "DONE", menu::kGreen, {0.5f, 0}, {0, 60},
                              {440, 150});
    // The listener keeps a Ref and checks it on each click, so a window that is gone makes the
    // click do nothing. Closing only deactivates the window, which keeps its controls for the next
    // showing.
    Ref<GameObject> self(window);
    done.onClick.AddListener([self] {
        if (GameObject* w = self.get()) w->SetActive(false);
    });
    return window;
}

}  // namespace lf::content

/*
 * Lays out a settings card in rows and connects its controls to a Settings component on the
 * window. The label and control helpers share one row formula, so both halves of a row stay level.
 * The component is added first and receives its four controls after they have been built. The
 * closing button just hides the window, which can then be shown again with its controls intact.
 */
#include "content/settings_screen.h"

#include <string>
#include <vector>

#include "content/interface_parts.h"
#include "content/menu_widgets.h"
#include "game/menus/settings.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr float kRowTop = 260;  // the first row's centre below the card's top, clear of the title
constexpr float kRowStep = 160;
constexpr float kInset = 80;  // the rows' left and right margins inside the card

// A row's name at the card's left; its control goes at the right.
void RowLabel(Engine& e, Transform& card, std::string_view name, std::string_view text, int row) {
    // Row 0 is centred 260 below the card's top and row 3 at 740. The left-middle pivot set next
    // makes this point the label's left edge and vertical centre.
    GameObject& go = Pinned(e, card, name, {0, 1}, {kInset, -(kRowTop + kRowStep * row)},
                            {420, 100});
    go.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    Label(go, text, 52, Color::white()).alignment = TextAnchor::MiddleLeft;
}

// Measured from the card's top right corner, so it fits a control anchored at {1, 1}. The caller
// also has to set the pivot to {1, 0.5}, or the control's right edge will miss the margin.
Vector2 RightOfRow(int row) { return {-kInset, -(kRowTop + kRowStep * row)}; }

Dropdown& QualityDropdown(Engine& e, Transform& card, int row) {
    GameObject& go = Pinned(e, card, "Quality", {1, 1}, RightOfRow(row), {400, 110});
    go.GetComponent<RectTransform>()->pivot = {1, 0.5f};
    Image& face = Fill(go, menu::kTrack, menu::kCorner);
    face.outlineColor = {1, 1, 1, 0.15f};
    face.outlineWidth = 4;
    Dropdown& d = go.AddComponent<Dropdown>();
    GameObject& caption = Stretched(e, go.transform(), "Label");
    // The 100 kept free holds the arrow, which ends 40 from the edge and is 44 wide, 84 together.
    caption.GetComponent<RectTransform>()->Stretch(36, 0, 100, 0);
    Text& text = Label(caption, "", 48);
    text.alignment = TextAnchor::MiddleLeft;
    text.outlineWidth = 0;
    d.captionText = &text;
    GameObject& arrow = Pinned(e, go.transform(), "Arrow", {1, 0.5f}, {-40, 0}, {44, 28});
    arrow.GetComponent<RectTransform>()->pivot = {1, 0.5f};
    Image& a = Fill(arrow, menu::kMuted);
    a.shape = ImageShape::ArrowDown;
    // The arrow takes no taps itself, so one that lands on it reaches the dropdown underneath.
    a.raycastTarget = false;
    std::vector<std::string> names;
    // Options keep the order of the app's quality names, so option n stands for entry n.
    for (const std::string& n : e.app().qualityNames()) names.push_back(n);
    d.AddOptions(names);
    d.itemFontSize = 48;
    return d;
}

}  // namespace

GameObject& BuildSettingsScreen(Engine& e, Transform& canvas) {
    // MenuWindow sets this pointer, so it must run before anything is placed on the card.
    Transform* card = nullptr;
    GameObject& window = MenuWindow(e, canvas, "Settings Window", {940, 1140}, &card);
    CardTitle(e, *card, "SETTINGS");
    auto& settings = window.AddComponent<Settings>();

    RowLabel(e, *card, "Music Label", "MUSIC", 0);
    Toggle& music = MenuSwitch(e, *card, "Music", {1, 1}, RightOfRow(0));
    music.GetComponent<RectTransform>()->pivot = {1, 0.5f};
    RowLabel(e, *card, "Effects Label", "EFFECTS", 1);
    Toggle& effects = MenuSwitch(e, *card, "Effects", {1, 1}, RightOfRow(1));
    effects.GetComponent<RectTransform>()->pivot = {1, 0.5f};
    RowLabel(e, *card, "Quality Label", "QUALITY", 2);
    Dropdown& quality = QualityDropdown(e, *card, 2);
    RowLabel(e, *card, "Volume Label", "MUSIC VOLUME", 3);
    // Centred 780 wide rather than set to the right: that is the 940 card less both margins. It
    // goes 60 below its label's row, at 800.
    Slider& volume = MenuSlider(e, *card, "Music Volume", {0.5f, 1},
                                {0, -(kRowTop + kRowStep * 3 + 60)}, {780, 90}, menu::kBlue, true);

    settings.Music = music;
    settings.Effect = effects;
    settings.qualityDrop = quality;
    settings.musicVolume = volume;

    Button& done = MenuButton(e, *card, "Close Settings", "DONE", menu::kGreen, {0.5f, 0},
                              {0, 60}, {440, 150});
    Ref<GameObject> self(window);
    done.onClick.AddListener([self] {
        if (GameObject* w = self.get()) w->SetActive(false);
    });
    return window;
}

}  // namespace lf::content

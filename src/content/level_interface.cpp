// Builds the level's interface canvas and binds the on-screen steering to the InputSystem.
#include "content/level_interface.h"

#include <string_view>

#include "content/desktop_settings.h"
#include "content/interface_parts.h"
#include "content/level_controls.h"
#include "content/level_feedback.h"
#include "content/settings_screen.h"
#include "game/menus/back_key.h"
#include "game/menus/pause_menu.h"
#include "game/run/damage_feedback.h"
#include "game/vehicle/input_system.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

// Alpha is the fourth number: at 0.22 the road shows through the pause button's face, while the
// outline at 0.75 keeps its shape readable.
constexpr Color kFace{1, 1, 1, 0.22f};
constexpr Color kFaceOutline{1, 1, 1, 0.75f};
constexpr Color kBarTrack{0.08f, 0.09f, 0.13f, 0.7f};
// Private to this file, like the gold below. The enemy markers have constants of the same names
// with slightly different values, so a change here does not reach them.
constexpr Color kBanditRed{0.93f, 0.26f, 0.22f, 1};
constexpr Color kBossGold{1.0f, 0.74f, 0.16f, 1};
constexpr Color kHealthGreen{0.30f, 0.86f, 0.36f, 1};
constexpr Color kCoinGold{1.0f, 0.80f, 0.22f, 1};

// The two bars sit side by side: bandit kills first, then the boss's health taken.
Slider& AddProgressBar(Engine& e, Transform& root, std::string_view name, Color fill,
                       std::string_view caption, float x) {
    GameObject& go = Pinned(e, root, name, {0.5f, 1}, {x, -236}, {420, 46});
    auto& slider = go.AddComponent<Slider>();
    slider.setInteractable(false);
    // The slider is never interactive, so it stays in its disabled state; a white tint there
    // leaves the bar's own colours as they are.
    slider.colors.disabledColor = Color::white();
    Fill(go, kBarTrack, 23).raycastTarget = false;
    GameObject& area = Stretched(e, go.transform(), "Fill Area");
    area.GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
    GameObject& f = Stretched(e, area.transform(), "Fill");
    // The corner radius follows the insets: 46 high less 4 above and below leaves 38, and half of
    // that, 19, gives fully round ends. Change the bar's height or the insets and this has to
    // change too.
    Fill(f, fill, 19).raycastTarget = false;
    slider.fillRect = f.GetComponent<RectTransform>();
    GameObject& slide = Stretched(e, go.transform(), "Handle Slide Area");
    GameObject& handle = Stretched(e, slide.transform(), "Handle");
    // The handle is stretched vertically, so 24 is added to the bar's 46 and makes 70, the same as
    // the width. Unequal sides would squash the round badge.
    handle.GetComponent<RectTransform>()->sizeDelta = {70, 24};
    Image& badge = Fill(handle, fill);
    badge.shape = ImageShape::Circle;
    badge.outlineColor = Color::white();
    badge.outlineWidth = 5;
    badge.raycastTarget = false;
    slider.handleRect = handle.GetComponent<RectTransform>();
    GameObject& text = Pinned(e, go.transform(), "Caption", {0.5f, 0}, {0, -44}, {420, 40});
    Label(text, caption, 30, {1, 1, 1, 0.9f});
    return slider;
}

// The player's health, wide under the title: a readout, not a control.
Slider& AddHealthBar(Engine& e, Transform& root) {
    GameObject& go = Pinned(e, root, "Health Bar", {0.5f, 1}, {0, -140}, {640, 44});
    auto& slider = go.AddComponent<Slider>();
    slider.setInteractable(false);
    slider.colors.disabledColor = Color::white();
    Image& track = Fill(go, kBarTrack, 22);
    track.outlineColor = {1, 1, 1, 0.55f};
    track.outlineWidth = 3;
    track.raycastTarget = false;
    GameObject& area = Stretched(e, go.transform(), "Fill Area");
    area.GetComponent<RectTransform>()->Stretch(5, 5, 5, 5);
    GameObject& f = Stretched(e, area.transform(), "Fill");
    Fill(f, kHealthGreen, 17).raycastTarget = false;
    // WatchHealthBar finds the bar's image through this reference and remembers its colour, so the
    // fill needs its rect and final colour before that call.
    slider.fillRect = f.GetComponent<RectTransform>();
    GameObject& cap = Pinned(e, go.transform(), "Caption", {0, 0.5f}, {-86, 0}, {80, 44});
    Label(cap, "HP", 34, {1, 1, 1, 0.9f});
    // The maximum goes first: a slider keeps its value within its range, so 100 set under a
    // smaller maximum could be cut down.
    slider.setMaxValue(100);
    slider.setValue(100);
    return slider;
}

// The coins of this run, top left.
Text& AddCoins(Engine& e, Transform& root) {
    GameObject& place = Pinned(e, root, "Coins", {0, 1}, {30, -30}, {300, 90});
    GameObject& icon = Pinned(e, place.transform(), "Coin Icon", {0, 0.5f}, {0, 0}, {76, 76});
    Image& coin = Fill(icon, kCoinGold);
    coin.shape = ImageShape::Circle;
    coin.outlineColor = {0.7f, 0.45f, 0.05f, 1};
    coin.outlineWidth = 6;
    coin.raycastTarget = false;
    GameObject& text = Pinned(e, place.transform(), "Amount", {0, 0.5f}, {96, 0}, {200, 90});
    Text& amount = Label(text, "0", 64, kCoinGold);
    // Left-aligned, so a growing amount extends away from the coin icon and never over it.
    amount.alignment = TextAnchor::MiddleLeft;
    return amount;
}

// Two bars on a round button, top right.
void AddPauseButton(Engine& e, Transform& root, PauseMenu& menu) {
    GameObject& go = Pinned(e, root, "Pause", {1, 1}, {-30, -30}, {130, 130});
    // A radius of 65 is half of 130, which makes the face a circle. It stays a raycast target
    // because it takes the button's presses; the bars on it do not.
    Image& face = Fill(go, kFace, 65);
    face.outlineColor = kFaceOutline;
    face.outlineWidth = 5;
    auto& button = go.AddComponent<Button>();
    for (float x : {-18.0f, 18.0f}) {
        GameObject& bar = Pinned(e, go.transform(), "Bar", {0.5f, 0.5f}, {x, 0}, {22, 62});
        Fill(bar, Color::white(), 6).raycastTarget = false;
    }
    // The listener outlives this call, so it copies a Ref instead of holding the parameter, and a
    // press does nothing if the menu is gone.
    Ref<PauseMenu> m = menu;
    button.onClick.AddListener([m] {
        if (PauseMenu* p = m.get()) p->Pause();
    });
}

// A warning that pops in over the road and hides itself again.
Text& AddHint(Engine& e, Transform& root) {
    GameObject& go = Pinned(e, root, "Hint", {0.5f, 0.62f}, {0, 0}, {900, 130});
    Text& text = Label(go, "", 84, {1.0f, 0.85f, 0.25f, 1});
    text.outlineWidth = 6;
    go.AddComponent<Animation>().AddClip(Animation::PopIn());
    go.SetActive(false);
    return text;
}

// The pause panel's fourth button opens the settings over it (time stands still meanwhile).
GameObject& AddSettingsButton(Engine& e, Transform& pauseButtons, Transform& canvas) {
    constexpr Color kSlate{0.36f, 0.40f, 0.50f, 1};
    // Continues the column's step of 185: Resume at 0, Retry at -185, Exit at -370, this one at
    // -555. With its height of 150 it ends at 705, inside the column's 720.
    Button& open = AddTextButton(e, pauseButtons, "Settings", "SETTINGS", kSlate, {0.5f, 1},
                                 {0, -555}, {620, 150});
    GameObject& settings = BuildSettingsScreen(e, canvas);
    Ref<GameObject> window = settings;
    open.onClick.AddListener([window] {
        if (GameObject* w = window.get()) w->SetActive(true);
    });
    return settings;
}

// Back shuts the settings, then resumes from the pause panel; in play it pauses the run.
void AddBackKey(GameObject& canvas, GameObject& pausePanel, GameObject& settings, PauseMenu& menu) {
    auto& back = canvas.AddComponent<BackKey>();
    // These paths are object names looked up from each panel, so renaming a card, the button
    // column or the button breaks the key without a compile error.
    back.Add(pausePanel, "Card/Buttons/Resume");
    back.Add(settings, "Card/Close Settings");
    AddBindingsToBackKey(back, settings);
    Ref<PauseMenu> m = menu;
    back.whenClear = [m] {
        if (PauseMenu* p = m.get()) p->Pause();
    };
}

}  // namespace

// Build order is stacking order under the canvas: the fight overlay lowest, then readouts and
// controls, then the panels, and the settings last.
LevelInterface BuildLevelInterface(Engine& e, InputSystem& input) {
    LevelInterface ui;
    // Named "Canvas": the crash handler finds the level's interface audio by that name.
    GameObject& canvasObject = e.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    ui.canvas = canvasObject;
    Transform& root = canvasObject.transform();
    DamageFeedback& damage = BuildFightOverlay(e, *canvasObject.GetComponent<Canvas>());

    GameObject& title = Pinned(e, root, "Level Title", {0.5f, 1}, {0, -36}, {560, 90});
    ui.levelText = &Label(title, "Level 1", 64);
    // Each bar is 420 wide, so centres at -225 and 225 leave a gap of 30 in the middle.
    ui.valueToBoss = &AddProgressBar(e, root, "Bandits Bar", kBanditRed, "BANDITS", -225);
    ui.valueToWin = &AddProgressBar(e, root, "Boss Bar", kBossGold, "BOSS", 225);
    // On a dark pill like the bars' tracks: bare figures over the traffic were hard to read.
    GameObject& km = Pinned(e, root, "Kilometers", {0.5f, 1}, {0, -340}, {300, 68});
    Fill(km, kBarTrack, 34).raycastTarget = false;
    GameObject& value = Pinned(e, km.transform(), "Value", {0.5f, 0.5f}, {-110, 0}, {260, 60});
    ui.distanceText = &Label(value, ".00", 48, {0.9f, 0.95f, 1, 1});
    // The figure's right edge stays at 20 and the unit starts at 32, so more digits grow to the
    // left and "KM" never moves.
    ui.distanceText->alignment = TextAnchor::MiddleRight;
    GameObject& unit = Pinned(e, km.transform(), "Unit", {0.5f, 0.5f}, {92, 0}, {120, 60});
    Label(unit, "KM", 40, {0.9f, 0.95f, 1, 0.8f}).alignment = TextAnchor::MiddleLeft;
    // The whole pill is handed out, so switching it off hides figure, unit and background
    // together.
    ui.kilometers = km;
    ui.health = &AddHealthBar(e, root);
    WatchHealthBar(damage, *ui.health);
    ui.coins = &AddCoins(e, root);
    // The menu and the panels need each other: the buttons bind to the menu, so it is made first,
    // and its panel references are filled in once the panels exist.
    auto& menu = canvasObject.AddComponent<PauseMenu>();
    AddPauseButton(e, root, menu);
    ui.hint = &AddHint(e, root);
    BuildBossBanner(e, root);
    BuildLevelControls(e, root, input);
    // Over everything else, so a panel takes every press.
    GameObject& panels = Stretched(e, root, "Panels");
    ui.panels = BuildLevelPanels(e, panels.transform(), menu);
    menu.pauseMenu = ui.panels.pause;
    menu.loading = ui.panels.loading;
    // Needs the finished pause panel, whose button column BuildLevelPanels returns.
    GameObject& settings = AddSettingsButton(e, *ui.panels.pauseButtons, root);
    if (GameObject* pause = ui.panels.pause.get()) AddBackKey(canvasObject, *pause, settings, menu);
    return ui;
}

}  // namespace lf::content

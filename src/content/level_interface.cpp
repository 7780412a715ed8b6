// Builds the level's interface canvas and binds the on-screen steering to the InputSystem.
#include "content/level_interface.h"

#include <cmath>
#include <string_view>

#include "content/back_key.h"
#include "content/desktop_settings.h"
#include "content/interface_parts.h"
#include "content/settings_screen.h"
#include "game/menus/click_counter.h"
#include "game/menus/pause_menu.h"
#include "game/vehicle/input_system.h"
#include "game/vehicle/starting_help.h"
#include "game/vehicle/tutorial.h"
#include "platform/engine.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr Color kFace{1, 1, 1, 0.22f};
constexpr Color kFaceOutline{1, 1, 1, 0.75f};
constexpr Color kBarTrack{0.08f, 0.09f, 0.13f, 0.7f};
constexpr Color kBanditRed{0.93f, 0.26f, 0.22f, 1};
constexpr Color kBossGold{1.0f, 0.74f, 0.16f, 1};
constexpr Color kHealthGreen{0.30f, 0.86f, 0.36f, 1};
constexpr Color kCoinGold{1.0f, 0.80f, 0.22f, 1};

// The arrows switch the car to the on-screen controls; a steering key or button switches back to
// the keyboard, so both work in the same run (and the autoplay bot's keyboard axis from the
// start).
class SteeringModeSwitch final : public Component {
public:
    Ref<InputSystem> input;
    void Update() override {
        InputSystem* in = input.get();
        if (!in || in->controllType == ControllType::Keyboard) return;
        Input& keys = engine().input();
        for (Key k : {Key::Left, Key::Right})
            if (keys.GetKeyDown(k)) in->controllType = ControllType::Keyboard;
    }
};

void AddSteerArrow(Engine& e, Transform& root, InputSystem& input, bool right) {
    GameObject& go = Pinned(e, root, right ? "Steer Right" : "Steer Left", {right ? 1.0f : 0.0f, 0},
                          {right ? -36.0f : 36.0f, 56}, {270, 270});
    Image& face = Fill(go, kFace, 64);
    face.outlineColor = kFaceOutline;
    face.outlineWidth = 6;
    face.bottomEdge = 12;
    auto& hold = go.AddComponent<HoldButton>();
    hold.colors.pressedColor = {1.6f, 1.6f, 1.6f, 1.8f};
    GameObject& icon = Pinned(e, go.transform(), "Arrow", {0.5f, 0.5f}, {0, 6}, {110, 130});
    Image& arrow = Fill(icon, Color::white());
    arrow.shape = right ? ImageShape::ArrowRight : ImageShape::ArrowLeft;
    arrow.raycastTarget = false;
    float value = right ? 1.0f : -1.0f;
    Ref<InputSystem> target = input;
    hold.onPress.AddListener([target, value] {
        if (InputSystem* in = target.get()) {
            in->controllType = ControllType::Mobile;
            in->HoldSteer(value);
        }
    });
    hold.onRelease.AddListener([target, value] {
        if (InputSystem* in = target.get()) in->ReleaseSteer(value);
    });
    // The first-run help counts a press on each arrow.
    go.AddComponent<ClickCounter>();
}

// The fingertip of the first-run help: from the middle to one end of the rail and across to the
// other, easing at the ends.
void SlideAlongRail(GameObject& tip, float t) {
    constexpr float kReach = 110;
    if (auto* rect = tip.GetComponent<RectTransform>())
        rect->setAnchoredPosition({kReach * std::sin(2 * Mathf::PI * t), -40});
}

// The aim stick; its object also carries the first-run drag help with its finger hint.
Tutorial& AddAimStick(Engine& e, Transform& root) {
    GameObject& stick = Pinned(e, root, "Aim Stick", {0.5f, 0}, {0, 48}, {400, 290});
    Image& base = Fill(stick, {1, 1, 1, 0.1f}, 145);
    base.outlineColor = {1, 1, 1, 0.5f};
    base.outlineWidth = 5;
    auto& ts = stick.AddComponent<TouchStick>();
    ts.axisName = "Horizontal";
    ts.movementRange = 130;
    GameObject& rail = Pinned(e, stick.transform(), "Rail", {0.5f, 0.5f}, {0, 0}, {300, 22});
    Fill(rail, {1, 1, 1, 0.3f}, 11).raycastTarget = false;
    GameObject& knob = Pinned(e, stick.transform(), "Knob", {0.5f, 0.5f}, {0, 0}, {150, 150});
    Image& k = Fill(knob, {1.0f, 0.36f, 0.28f, 0.95f});
    k.shape = ImageShape::Circle;
    k.bottomEdge = 10;
    k.raycastTarget = false;
    ts.handle = knob.GetComponent<RectTransform>();
    GameObject& label = Pinned(e, stick.transform(), "Label", {0.5f, 1}, {0, 44}, {400, 60});
    Label(label, "AIM", 40, {1, 1, 1, 0.85f});

    auto& tutorial = stick.AddComponent<Tutorial>();
    // The help's object holds a fingertip that slides along the rail, as a drag would, and the
    // words above the stick's caption, where the moving tip and the knob leave them readable.
    GameObject& finger = Stretched(e, stick.transform(), "Finger");
    GameObject& tipOfFinger =
        Pinned(e, finger.transform(), "Fingertip", {0.5f, 0.5f}, {0, -40}, {90, 120});
    Image& hint = Fill(tipOfFinger, {1, 1, 1, 0.9f}, 40);
    hint.raycastTarget = false;
    auto& slide = tipOfFinger.AddComponent<Animation>();
    slide.AddClip({"Drag", 1.6f, SlideAlongRail, true, true});
    slide.playAutomatically = true;
    GameObject& tip = Pinned(e, finger.transform(), "Hint", {0.5f, 1}, {0, 150}, {600, 70});
    Label(tip, "DRAG TO AIM", 48, {1, 0.9f, 0.4f, 1});
    tutorial.finger = finger;
    return tutorial;
}

// The two bars sit side by side: bandit kills first, then the boss's health taken.
Slider& AddProgressBar(Engine& e, Transform& root, std::string_view name, Color fill,
                       std::string_view caption, float x) {
    GameObject& go = Pinned(e, root, name, {0.5f, 1}, {x, -236}, {420, 46});
    auto& slider = go.AddComponent<Slider>();
    slider.setInteractable(false);
    slider.colors.disabledColor = Color::white();
    Fill(go, kBarTrack, 23).raycastTarget = false;
    GameObject& area = Stretched(e, go.transform(), "Fill Area");
    area.GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
    GameObject& f = Stretched(e, area.transform(), "Fill");
    Fill(f, fill, 19).raycastTarget = false;
    slider.fillRect = f.GetComponent<RectTransform>();
    GameObject& slide = Stretched(e, go.transform(), "Handle Slide Area");
    GameObject& handle = Stretched(e, slide.transform(), "Handle");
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
    slider.fillRect = f.GetComponent<RectTransform>();
    GameObject& cap = Pinned(e, go.transform(), "Caption", {0, 0.5f}, {-86, 0}, {80, 44});
    Label(cap, "HP", 34, {1, 1, 1, 0.9f});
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
    amount.alignment = TextAnchor::MiddleLeft;
    return amount;
}

// Two bars on a round button, top right.
void AddPauseButton(Engine& e, Transform& root, PauseMenu& menu) {
    GameObject& go = Pinned(e, root, "Pause", {1, 1}, {-30, -30}, {130, 130});
    Image& face = Fill(go, kFace, 65);
    face.outlineColor = kFaceOutline;
    face.outlineWidth = 5;
    auto& button = go.AddComponent<Button>();
    for (float x : {-18.0f, 18.0f}) {
        GameObject& bar = Pinned(e, go.transform(), "Bar", {0.5f, 0.5f}, {x, 0}, {22, 62});
        Fill(bar, Color::white(), 6).raycastTarget = false;
    }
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
void AddBackKey(GameObject& canvas, GameObject& pausePanel, GameObject& settings,
                PauseMenu& menu) {
    auto& back = canvas.AddComponent<BackKey>();
    back.Add(pausePanel, "Card/Buttons/Resume");
    back.Add(settings, "Card/Close Settings");
    AddBindingsToBackKey(back, settings);
    Ref<PauseMenu> m = menu;
    back.whenClear = [m] {
        if (PauseMenu* p = m.get()) p->Pause();
    };
}

}  // namespace

LevelInterface BuildLevelInterface(Engine& e, InputSystem& input) {
    LevelInterface ui;
    // Named "Canvas": the crash handler finds the level's interface audio by that name.
    GameObject& canvasObject = e.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    ui.canvas = canvasObject;
    Transform& root = canvasObject.transform();

    GameObject& title = Pinned(e, root, "Level Title", {0.5f, 1}, {0, -36}, {560, 90});
    ui.levelText = &Label(title, "Level 1", 64);
    ui.valueToBoss = &AddProgressBar(e, root, "Bandits Bar", kBanditRed, "BANDITS", -225);
    ui.valueToWin = &AddProgressBar(e, root, "Boss Bar", kBossGold, "BOSS", 225);
    // On a dark pill like the bars' tracks: bare figures over the traffic were hard to read.
    GameObject& km = Pinned(e, root, "Kilometers", {0.5f, 1}, {0, -340}, {300, 68});
    Fill(km, kBarTrack, 34).raycastTarget = false;
    GameObject& value = Pinned(e, km.transform(), "Value", {0.5f, 0.5f}, {-110, 0}, {260, 60});
    ui.distanceText = &Label(value, ".00", 48, {0.9f, 0.95f, 1, 1});
    ui.distanceText->alignment = TextAnchor::MiddleRight;
    GameObject& unit = Pinned(e, km.transform(), "Unit", {0.5f, 0.5f}, {92, 0}, {120, 60});
    Label(unit, "KM", 40, {0.9f, 0.95f, 1, 0.8f}).alignment = TextAnchor::MiddleLeft;
    ui.kilometers = km;
    ui.health = &AddHealthBar(e, root);
    ui.coins = &AddCoins(e, root);
    auto& menu = canvasObject.AddComponent<PauseMenu>();
    AddPauseButton(e, root, menu);
    ui.hint = &AddHint(e, root);

    AddSteerArrow(e, root, input, false);
    AddSteerArrow(e, root, input, true);
    Tutorial& tutorial = AddAimStick(e, root);
    GameObject& help = e.CreateObject("Starting Help", &root);
    help.AddComponent<StartingHelp>().tutorial = tutorial;
    canvasObject.AddComponent<SteeringModeSwitch>().input = input;
    // Over everything else, so a panel takes every press.
    GameObject& panels = Stretched(e, root, "Panels");
    ui.panels = BuildLevelPanels(e, panels.transform(), menu);
    menu.pauseMenu = ui.panels.pause;
    menu.loading = ui.panels.loading;
    GameObject& settings = AddSettingsButton(e, *ui.panels.pauseButtons, root);
    if (GameObject* pause = ui.panels.pause.get()) AddBackKey(canvasObject, *pause, settings, menu);
    return ui;
}

}  // namespace lf::content

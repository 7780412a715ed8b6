// Builds the level's interface canvas and binds the on-screen steering to the InputSystem.
#include "content/level_interface.h"

#include <string_view>

#include "content/interface_parts.h"
#include "game/menus/click_counter.h"
#include "game/vehicle/input_system.h"
#include "game/vehicle/starting_help.h"
#include "game/vehicle/tutorial.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr Color kFace{1, 1, 1, 0.22f};
constexpr Color kFaceOutline{1, 1, 1, 0.75f};
constexpr Color kBarTrack{0.08f, 0.09f, 0.13f, 0.7f};
constexpr Color kBanditRed{0.93f, 0.26f, 0.22f, 1};
constexpr Color kBossGold{1.0f, 0.74f, 0.16f, 1};

// The arrows switch the car to the on-screen controls; a steering key switches back to the
// keyboard, so both work in the same run (and the autoplay bot's keyboard axis from the start).
class SteeringModeSwitch final : public Component {
public:
    Ref<InputSystem> input;
    void Update() override {
        InputSystem* in = input.get();
        if (!in || in->controllType == ControllType::Keyboard) return;
        Input& keys = engine().input();
        for (Key k : {Key::Left, Key::Right, Key::A, Key::D})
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
    GameObject& finger = Pinned(e, stick.transform(), "Finger", {0.5f, 0.5f}, {0, -40}, {90, 120});
    Image& hint = Fill(finger, {1, 1, 1, 0.9f}, 40);
    hint.raycastTarget = false;
    GameObject& tip = Pinned(e, finger.transform(), "Hint", {0.5f, 1}, {0, 70}, {520, 70});
    Label(tip, "DRAG TO AIM", 44, {1, 0.9f, 0.4f, 1});
    tutorial.finger = finger;
    return tutorial;
}

// The two bars sit side by side: bandit kills first, then the boss's health taken.
Slider& AddProgressBar(Engine& e, Transform& root, std::string_view name, Color fill,
                       std::string_view caption, float x) {
    GameObject& go = Pinned(e, root, name, {0.5f, 1}, {x, -150}, {420, 46});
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

// Places later parts of the run fill in (coins, health, pause, hints, panels).
void AddPlaces(Engine& e, Transform& root) {
    Pinned(e, root, "Coins Place", {0, 1}, {30, -36}, {280, 84});
    Pinned(e, root, "Health Bar Place", {0, 1}, {30, -132}, {300, 40});
    Pinned(e, root, "Pause Place", {1, 1}, {-30, -36}, {120, 120});
    Pinned(e, root, "Hint Place", {0.5f, 0.62f}, {0, 0}, {900, 120});
    Stretched(e, root, "Panels");
}

}  // namespace

LevelInterface BuildLevelInterface(Engine& e, InputSystem& input) {
    LevelInterface ui;
    // Named "Canvas": the crash handler finds the level's interface audio by that name.
    GameObject& canvasObject = e.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    ui.canvas = canvasObject;
    Transform& root = canvasObject.transform();

    GameObject& title = Pinned(e, root, "Level Title", {0.5f, 1}, {0, -36}, {760, 90});
    ui.levelText = &Label(title, "Level 1", 64);
    ui.valueToBoss = &AddProgressBar(e, root, "Bandits Bar", kBanditRed, "BANDITS", -225);
    ui.valueToWin = &AddProgressBar(e, root, "Boss Bar", kBossGold, "BOSS", 225);
    GameObject& km = Pinned(e, root, "Kilometers", {0.5f, 1}, {0, -250}, {400, 60});
    ui.distanceText = &Label(km, ".00 KM", 44, {0.9f, 0.95f, 1, 1});
    ui.kilometers = km;
    AddPlaces(e, root);

    AddSteerArrow(e, root, input, false);
    AddSteerArrow(e, root, input, true);
    Tutorial& tutorial = AddAimStick(e, root);
    GameObject& help = e.CreateObject("Starting Help", &root);
    help.AddComponent<StartingHelp>().tutorial = tutorial;
    canvasObject.AddComponent<SteeringModeSwitch>().input = input;
    return ui;
}

}  // namespace lf::content

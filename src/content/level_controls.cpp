// Builds the level's two sets of on-screen controls, their first-run help, and the layout that
// shows one of them.
#include "content/level_controls.h"

#include <cmath>
#include <string_view>

#include "content/interface_parts.h"
#include "game/menus/click_counter.h"
#include "game/vehicle/aim_coach.h"
#include "game/vehicle/controls_layout.h"
#include "game/vehicle/input_system.h"
#include "game/vehicle/starting_help.h"
#include "game/vehicle/steer_prompt.h"
#include "game/vehicle/steering_mode_switch.h"
#include "game/vehicle/thumb_controls.h"
#include "game/vehicle/tutorial.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

constexpr Color kFace{1, 1, 1, 0.22f};
constexpr Color kFaceOutline{1, 1, 1, 0.75f};
constexpr Color kKnobRed{1.0f, 0.36f, 0.28f, 0.95f};
constexpr Color kKnobBlue{0.45f, 0.78f, 1.0f, 0.95f};
constexpr Color kHelpYellow{1, 0.9f, 0.4f, 1};
// The drag halves reach up to here (a share of the canvas's height), clear of the bars and the
// pause button at the top.
constexpr float kHalvesTop = 0.78f;
constexpr float kPadWidth = 440;
constexpr float kPadHeight = 170;
constexpr float kPadBottom = 50;

// A rectangle whose pivot sits at its centre, `centre` from the anchor: what a pulse scales
// about evenly.
GameObject& Centred(Engine& e, Transform& parent, std::string_view name, Vector2 anchor,
                    Vector2 centre, Vector2 size) {
    GameObject& go = Pinned(e, parent, name, anchor, centre, size);
    auto* rect = go.GetComponent<RectTransform>();
    rect->pivot = {0.5f, 0.5f};
    rect->setAnchoredPosition(centre);
    return go;
}

// A rectangle over a share of its parent: anchors from `from` to `to`, no margins.
GameObject& Spanning(Engine& e, Transform& parent, std::string_view name, Vector2 from,
                     Vector2 to) {
    GameObject& go = e.CreateObject(name, &parent);
    auto& rect = go.AddComponent<RectTransform>();
    rect.anchorMin = from;
    rect.anchorMax = to;
    rect.sizeDelta = {0, 0};
    return go;
}

Text& HelpWords(Engine& e, Transform& parent, std::string_view name, std::string_view words,
                Vector2 anchor, Vector2 pos, Vector2 size, float fontSize) {
    GameObject& go = Pinned(e, parent, name, anchor, pos, size);
    Text& text = Label(go, words, fontSize, kHelpYellow);
    text.wrap = true;
    text.outlineWidth = 6;
    return text;
}

// A fingertip that slides from side to side, `reach` either way of its place, as a drag would.
GameObject& SlidingFingertip(Engine& e, Transform& parent, Vector2 anchor, Vector2 at, float reach,
                             float period) {
    GameObject& tip = Pinned(e, parent, "Fingertip", anchor, at, {90, 120});
    Image& hint = Fill(tip, {1, 1, 1, 0.9f}, 40);
    hint.raycastTarget = false;
    auto& slide = tip.AddComponent<Animation>();
    slide.AddClip(
        {"Drag", period,
         [at, reach](GameObject& o, float t) {
             if (auto* rect = o.GetComponent<RectTransform>())
                 rect->setAnchoredPosition({at.x + reach * Mathf::Sin(2 * Mathf::PI * t), at.y});
         },
         true, true});
    slide.playAutomatically = true;
    return tip;
}

// ------------------------------------------------------------------- the buttons and the stick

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

// The fingertip of the stick's drag help: from the middle to one end of the rail and across to
// the other, easing at the ends.
void SlideAlongRail(GameObject& tip, float t) {
    constexpr float kReach = 110;
    if (auto* rect = tip.GetComponent<RectTransform>())
        rect->setAnchoredPosition({kReach * Mathf::Sin(2 * Mathf::PI * t), -40});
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
    Image& k = Fill(knob, kKnobRed);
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
    Label(tip, "DRAG TO AIM", 48, kHelpYellow);
    tutorial.finger = finger;
    return tutorial;
}

// The steering prompt on the buttons: a ring pulsing round each arrow and the words above.
GameObject& AddButtonsPrompt(Engine& e, Transform& group) {
    GameObject& prompt = Stretched(e, group, "Steer Prompt");
    for (bool right : {false, true}) {
        GameObject& ring =
            Centred(e, prompt.transform(), right ? "Ring Right" : "Ring Left",
                    {right ? 1.0f : 0.0f, 0}, {right ? -171.0f : 171.0f, 191}, {330, 330});
        Image& edge = Fill(ring, Color::clear(), 90);
        edge.outlineColor = kHelpYellow;
        edge.outlineWidth = 12;
        edge.raycastTarget = false;
        auto& pulse = ring.AddComponent<Animation>();
        pulse.AddClip(Animation::Pulse(0.7f));
        pulse.playAutomatically = true;
    }
    HelpWords(e, prompt.transform(), "Words", "HOLD AN ARROW TO STEER", {0.5f, 0}, {0, 470},
              {1000, 80}, 56);
    prompt.SetActive(false);
    return prompt;
}

// ------------------------------------------------------------------------------ the two halves

// A pill at the bottom of a half, with a knob that shows what the thumb does.
RectTransform& AddPad(Engine& e, Transform& half, std::string_view caption, Color knobColor,
                      bool arrows) {
    GameObject& pad = Pinned(e, half, "Pad", {0.5f, 0}, {0, kPadBottom}, {kPadWidth, kPadHeight});
    Image& face = Fill(pad, {1, 1, 1, 0.1f}, kPadHeight / 2);
    face.outlineColor = {1, 1, 1, 0.5f};
    face.outlineWidth = 5;
    face.raycastTarget = false;
    if (arrows) {
        for (bool right : {false, true}) {
            GameObject& a = Pinned(e, pad.transform(), right ? "Right" : "Left", {0.5f, 0.5f},
                                   {right ? 165.0f : -165.0f, 0}, {50, 64});
            Image& shape = Fill(a, {1, 1, 1, 0.75f});
            shape.shape = right ? ImageShape::ArrowRight : ImageShape::ArrowLeft;
            shape.raycastTarget = false;
        }
    } else {
        GameObject& rail = Pinned(e, pad.transform(), "Rail", {0.5f, 0.5f}, {0, 0}, {330, 22});
        Fill(rail, {1, 1, 1, 0.3f}, 11).raycastTarget = false;
    }
    GameObject& knob = Pinned(e, pad.transform(), "Knob", {0.5f, 0.5f}, {0, 0}, {130, 130});
    Image& k = Fill(knob, knobColor);
    k.shape = ImageShape::Circle;
    k.bottomEdge = 9;
    k.raycastTarget = false;
    GameObject& label = Pinned(e, pad.transform(), "Label", {0.5f, 1}, {0, 50}, {400, 60});
    Label(label, caption, 40, {1, 1, 1, 0.85f});
    return *knob.GetComponent<RectTransform>();
}

// The left half steers; a press on it counts as one of the first-run help's taps.
GameObject& AddSteerHalf(Engine& e, Transform& group, InputSystem& input) {
    GameObject& half = Spanning(e, group, "Steer Half", {0, 0}, {0.5f, kHalvesTop});
    half.AddComponent<Graphic>();  // an invisible touch area
    auto& steer = half.AddComponent<ThumbSteer>();
    steer.input = input;
    steer.knob = AddPad(e, half.transform(), "STEER", kKnobBlue, true);
    half.AddComponent<ClickCounter>();
    return half;
}

// The right half aims, and carries this set's drag help.
Tutorial& AddAimHalf(Engine& e, Transform& group) {
    GameObject& half = Spanning(e, group, "Aim Half", {0.5f, 0}, {1, kHalvesTop});
    half.AddComponent<Graphic>();
    auto& aim = half.AddComponent<ThumbAim>();
    aim.knob = AddPad(e, half.transform(), "AIM", kKnobRed, false);
    aim.knobTravel = 150;
    half.AddComponent<ClickCounter>();
    auto& tutorial = half.AddComponent<Tutorial>();
    GameObject& finger = Stretched(e, half.transform(), "Finger");
    SlidingFingertip(e, finger.transform(), {0.5f, 0}, {0, kPadBottom + 20}, 130, 1.6f);
    HelpWords(e, finger.transform(), "Hint", "DRAG TO AIM", {0.5f, 0},
              {0, kPadBottom + kPadHeight + 80}, {520, 70}, 48);
    tutorial.finger = finger;
    return tutorial;
}

// The steering prompt on the halves: the left half lit, the words over it and a fingertip
// sliding over its pad.
GameObject& AddThumbsPrompt(Engine& e, Transform& group) {
    GameObject& prompt = Spanning(e, group, "Steer Prompt", {0, 0}, {0.5f, kHalvesTop});
    Image& lit = Fill(prompt, {1, 1, 1, 0.07f});
    lit.outlineColor = {1, 0.9f, 0.4f, 0.45f};
    lit.outlineWidth = 6;
    lit.raycastTarget = false;
    HelpWords(e, prompt.transform(), "Words", "DRAG HERE TO STEER", {0.5f, 0}, {0, 420}, {470, 150},
              58);
    SlidingFingertip(e, prompt.transform(), {0.5f, 0}, {0, kPadBottom + 20}, 130, 1.4f);
    prompt.SetActive(false);
    return prompt;
}

}  // namespace

ControlsLayout& BuildLevelControls(Engine& e, Transform& root, InputSystem& input) {
    GameObject& buttons = Stretched(e, root, "Button Controls");
    AddSteerArrow(e, buttons.transform(), input, false);
    AddSteerArrow(e, buttons.transform(), input, true);
    Tutorial& stickHelp = AddAimStick(e, buttons.transform());
    GameObject& buttonsPrompt = AddButtonsPrompt(e, buttons.transform());

    GameObject& thumbs = Stretched(e, root, "Thumb Controls");
    AddSteerHalf(e, thumbs.transform(), input);
    Tutorial& halfHelp = AddAimHalf(e, thumbs.transform());
    GameObject& thumbsPrompt = AddThumbsPrompt(e, thumbs.transform());

    GameObject& help = e.CreateObject("Starting Help", &root);
    auto& starting = help.AddComponent<StartingHelp>();
    starting.tutorial = stickHelp;
    // After both sets and the help: their Awake has run when the layout hides one set.
    GameObject& controls = e.CreateObject("Controls Layout", &root);
    auto& layout = controls.AddComponent<ControlsLayout>();
    layout.buttons = buttons;
    layout.thumbs = thumbs;
    layout.buttonsHelp = stickHelp;
    layout.thumbsHelp = halfHelp;
    layout.startingHelp = starting;
    auto& prompt = controls.AddComponent<SteerPrompt>();
    prompt.input = input;
    prompt.prompts = {buttonsPrompt, thumbsPrompt};
    controls.AddComponent<SteeringModeSwitch>().input = input;

    // The call to aim at the first bandit, over the road above the car.
    GameObject& call = Centred(e, root, "Aim Call", {0.5f, 0.47f}, {0, 0}, {980, 110});
    Label(call, "AIM AT THE BANDIT", 68, kHelpYellow).outlineWidth = 7;
    auto& pulse = call.AddComponent<Animation>();
    pulse.AddClip(Animation::Pulse(0.8f));
    pulse.playAutomatically = true;
    call.SetActive(false);
    auto& coach = controls.AddComponent<AimCoach>();
    coach.layout = layout;
    coach.call = call;
    return layout;
}

}  // namespace lf::content

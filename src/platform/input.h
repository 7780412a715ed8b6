#pragma once
// Player input as the game reads it. The window backend feeds it each frame; the autoplay bot
// and tests feed it the same way.
//
// The game reads buttons (Key) and axes, not keys: each button is pressed by the keyboard keys
// and controller buttons bound to it (two of each, which the player can change), and a bot or a
// test can press it directly. Two axes share the name "Horizontal": the keyboard axis (the
// buttons Right minus Left, raw -1, 0 or 1; else the gamepad's left stick) steers, and the
// virtual axis published by the on-screen touch stick (or the gamepad's right stick while no
// stick is held) aims.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace lf {

// The game's buttons. Escape is "back": it pauses a run and shuts the topmost window.
enum class Key : std::uint8_t { Left, Right, Up, Down, Escape, Space, Enter, Count };

// A keyboard key by its place on the keyboard, numbered as USB HID usages are (SDL's scancodes
// and the browser's key codes map onto them), so a binding stays on the same key whatever the
// layout: 4 is the key marked A on a US keyboard and Q on a French one. 0 is no key.
using KeyCode = std::uint16_t;
namespace KeyCodes {
inline constexpr KeyCode None = 0;
inline constexpr KeyCode A = 4;
inline constexpr KeyCode D = 7;
inline constexpr KeyCode P = 19;
inline constexpr KeyCode S = 22;
inline constexpr KeyCode W = 26;
inline constexpr KeyCode Return = 40;
inline constexpr KeyCode Escape = 41;
inline constexpr KeyCode Space = 44;
inline constexpr KeyCode F11 = 68;
inline constexpr KeyCode Right = 79;
inline constexpr KeyCode Left = 80;
inline constexpr KeyCode Down = 81;
inline constexpr KeyCode Up = 82;
inline constexpr KeyCode KeypadEnter = 88;
inline constexpr KeyCode AcBack = 270;  // a phone's Back button
inline constexpr KeyCode Count = 512;
}  // namespace KeyCodes

// A game controller's buttons, in the standard layout (A at the bottom of the four face
// buttons). The triggers count as buttons when pulled past half way.
enum class PadButton : std::uint8_t {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// The keys and controller buttons that press one button (None leaves a place free).
struct KeyBinding {
    std::array<KeyCode, 2> keys{};
    std::array<PadButton, 2> buttons{};
    constexpr bool operator==(const KeyBinding&) const = default;
};

struct PointerInput {
    enum class Phase : std::uint8_t { Down, Move, Up };
    int id = 0;  // the mouse is pointer 0; fingers have their own ids
    Phase phase = Phase::Down;
    Vector2 position;  // window pixels of the drawable, origin top-left
};

class Input {
  public:
    static constexpr std::size_t kMaxPointerEvents = 64;

    Input() {
        for (std::size_t k = 0; k < kKeys; ++k) bindings_[k] = DefaultBinding(static_cast<Key>(k));
    }

    // Keyboard axis: "Horizontal" (Right minus Left) and "Vertical" (Up minus Down); the
    // gamepad's left stick counts while no such button is held.
    float GetAxisRaw(std::string_view name) const {
        int i = AxisIndex(name);
        if (i < 0) return 0.0f;
        if (axisOverride_[i].set) return axisOverride_[i].value;
        const Key plus = i == 0 ? Key::Right : Key::Up;
        const Key minus = i == 0 ? Key::Left : Key::Down;
        float keys = (Held(plus) ? 1.0f : 0.0f) - (Held(minus) ? 1.0f : 0.0f);
        float v = keys != 0.0f ? keys : leftStick_[i];
        return Mathf::Clamp(v, -1.0f, 1.0f);
    }
    float GetAxis(std::string_view name) const { return GetAxisRaw(name); }

    // Virtual (touch stick) axis: the finger's value while one holds it; otherwise the
    // gamepad's right stick when it is off centre, else the value left resting (0 after a
    // touch stick lets go).
    float VirtualAxis(std::string_view name) const {
        int i = AxisIndex(name);
        if (i < 0) return 0.0f;
        if (virtualHeld_[i] || rightStick_[i] == 0.0f) return virtual_[i];
        return rightStick_[i];
    }
    void SetVirtualAxis(std::string_view name, float value, bool held = true) {
        int i = AxisIndex(name);
        if (i < 0) return;
        virtual_[i] = held ? Mathf::Clamp(value, -1.0f, 1.0f) : 0.0f;
        virtualHeld_[i] = held;
    }
    // Lets go of the virtual axis but leaves it at value, as an aim left where the thumb let
    // go of it; the gamepad's right stick still takes over while it is off centre.
    void RestVirtualAxis(std::string_view name, float value) {
        int i = AxisIndex(name);
        if (i < 0) return;
        virtual_[i] = Mathf::Clamp(value, -1.0f, 1.0f);
        virtualHeld_[i] = false;
    }

    bool GetKey(Key k) const { return Held(k); }
    bool GetKeyDown(Key k) const { return pressed_[Index(k)]; }
    bool GetKeyUp(Key k) const { return released_[Index(k)]; }

    std::span<const PointerInput> pointerEvents() const {
        return {pointerEvents_.data(), pointerCount_};
    }

    // ---- bindings ----
    // What presses each button until the player changes it: the arrows and A, D, W, S, the
    // d-pad and the shoulder buttons steer; P, a controller's Start and B go back. The Escape
    // key (and a phone's Back) always goes back, bound or not, so a player who rebinds
    // everything can still leave a window.
    static constexpr KeyBinding DefaultBinding(Key k) {
        using B = PadButton;
        namespace C = KeyCodes;
        switch (k) {
            case Key::Left:
                return {{C::Left, C::A}, {B::DpadLeft, B::LeftShoulder}};
            case Key::Right:
                return {{C::Right, C::D}, {B::DpadRight, B::RightShoulder}};
            case Key::Up:
                return {{C::Up, C::W}, {B::DpadUp, B::None}};
            case Key::Down:
                return {{C::Down, C::S}, {B::DpadDown, B::None}};
            case Key::Escape:
                return {{C::P, C::None}, {B::Start, B::B}};
            case Key::Space:
                return {{C::Space, C::None}, {B::None, B::None}};
            case Key::Enter:
                return {{C::Return, C::KeypadEnter}, {B::A, B::None}};
            case Key::Count:
                break;
        }
        return {};
    }
    const KeyBinding& binding(Key k) const { return bindings_[Index(k)]; }
    // A key held while its binding changes holds the button from then on, without a press: a
    // key just bound in a bindings window does not also act in it.
    void SetBinding(Key k, const KeyBinding& b) {
        bindings_[Index(k)] = b;
        Refresh(false);
    }
    // Keys the window keeps for itself (full screen) and the fixed back keys: never bound.
    static constexpr bool Reserved(KeyCode code) {
        return code == KeyCodes::Escape || code == KeyCodes::AcBack || code == KeyCodes::F11;
    }

    // While capturing (a bindings window waits for the key to bind), keys and controller
    // buttons press no button at all; keyPressed() and buttonPressed() still report them.
    void SetCapturing(bool on) {
        capturing_ = on;
        Refresh(false);
    }
    bool capturing() const { return capturing_; }
    // The first key and controller button that went down this frame (None when none did).
    KeyCode keyPressed() const { return keyPressed_; }
    PadButton buttonPressed() const { return buttonPressed_; }

    // A key's name for the player, in the keyboard's own layout when the window knows it
    // ("Q" for code 4 on a French keyboard), else its US name; "" for no key.
    std::string KeyName(KeyCode code) const;
    using KeyNamer = std::string (*)(KeyCode);
    void SetKeyNamer(KeyNamer namer) { keyNamer_ = namer; }

    // Whether the player has a keyboard (a desktop's window says so): the settings offer the
    // key bindings only then.
    bool keyboardPresent() const { return keyboardPresent_; }
    void SetKeyboardPresent(bool on) { keyboardPresent_ = on; }

    // ---- feeding ----
    // Clears what only lasts a frame (button presses, pointer events, the keys pressed).
    void BeginFrame() {
        pressed_.fill(false);
        released_.fill(false);
        pointerCount_ = 0;
        keyPressed_ = KeyCodes::None;
        buttonPressed_ = PadButton::None;
    }
    // Presses a button directly, whatever is bound to it (the autoplay bot, tests).
    void SetKey(Key k, bool down) {
        direct_[Index(k)] = down;
        Refresh();
    }
    // A keyboard key went down or up (the window; repeats left out).
    void SetPhysicalKey(KeyCode code, bool down) {
        if (code == KeyCodes::None || code >= KeyCodes::Count) return;
        if (down && !keyDown_[code] && keyPressed_ == KeyCodes::None) keyPressed_ = code;
        keyDown_[code] = down;
        Refresh();
    }
    // A controller button, held on any controller or on none.
    void SetPadButton(PadButton b, bool down) {
        const std::size_t i = static_cast<std::size_t>(b);
        if (b == PadButton::None || i >= kButtons) return;
        if (down && !padDown_[i] && buttonPressed_ == PadButton::None) buttonPressed_ = b;
        padDown_[i] = down;
        Refresh();
    }
    void SetLeftStick(float x, float y) { leftStick_ = {x, y}; }
    void SetRightStick(float x, float y) { rightStick_ = {x, y}; }
    void PushPointer(const PointerInput& p) {
        if (pointerCount_ < kMaxPointerEvents) pointerEvents_[pointerCount_++] = p;
    }
    // Replaces the keyboard axis (the autoplay bot steers through it).
    void SetAxisOverride(std::string_view name, float value) {
        int i = AxisIndex(name);
        if (i >= 0) axisOverride_[i] = {true, Mathf::Clamp(value, -1.0f, 1.0f)};
    }
    void ClearAxisOverride(std::string_view name) {
        int i = AxisIndex(name);
        if (i >= 0) axisOverride_[i] = {};
    }

  private:
    struct Override {
        bool set = false;
        float value = 0;
    };
    static int AxisIndex(std::string_view name) {
        if (name == "Horizontal") return 0;
        if (name == "Vertical") return 1;
        return -1;
    }
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    bool Held(Key k) const { return held_[Index(k)]; }

    bool Bound(Key k) const {
        if (capturing_) return false;
        const KeyBinding& b = bindings_[Index(k)];
        for (KeyCode c : b.keys)
            if (c != KeyCodes::None && c < KeyCodes::Count && keyDown_[c]) return true;
        for (PadButton p : b.buttons) {
            const std::size_t i = static_cast<std::size_t>(p);
            if (p != PadButton::None && i < kButtons && padDown_[i]) return true;
        }
        return k == Key::Escape && (keyDown_[KeyCodes::Escape] || keyDown_[KeyCodes::AcBack]);
    }
    // Each button's held state from what presses it; with `edges`, a change is this frame's
    // press or release.
    void Refresh(bool edges = true) {
        for (std::size_t i = 0; i < kKeys; ++i) {
            const bool now = direct_[i] || Bound(static_cast<Key>(i));
            if (edges && now && !held_[i]) pressed_[i] = true;
            if (edges && !now && held_[i]) released_[i] = true;
            held_[i] = now;
        }
    }

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::Count);
    std::array<KeyBinding, kKeys> bindings_{};
    std::array<bool, kKeys> direct_{};
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> pressed_{};
    std::array<bool, kKeys> released_{};
    std::array<bool, KeyCodes::Count> keyDown_{};
    std::array<bool, kButtons> padDown_{};
    KeyCode keyPressed_ = KeyCodes::None;
    PadButton buttonPressed_ = PadButton::None;
    bool capturing_ = false;
    bool keyboardPresent_ = false;
    KeyNamer keyNamer_ = nullptr;
    std::array<float, 2> leftStick_{};
    std::array<float, 2> rightStick_{};
    std::array<float, 2> virtual_{};
    std::array<bool, 2> virtualHeld_{};
    std::array<Override, 2> axisOverride_{};
    std::array<PointerInput, kMaxPointerEvents> pointerEvents_{};
    std::size_t pointerCount_ = 0;
};

}  // namespace lf

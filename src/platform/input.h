#pragma once
// Player input as the game reads it. The window backend feeds it each frame; the autoplay bot
// and tests feed it the same way.
//
// Two axes share the name "Horizontal": the keyboard axis (arrow keys and A/D, raw -1, 0 or 1;
// also the gamepad's left stick and d-pad) steers, and the virtual axis published by the
// on-screen touch stick (or the gamepad's right stick while no stick is held) aims.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/math.h"

namespace lf {

enum class Key : std::uint8_t { Left, Right, Up, Down, A, D, W, S, Escape, Space, Enter, Count };

struct PointerInput {
    enum class Phase : std::uint8_t { Down, Move, Up };
    int id = 0;  // the mouse is pointer 0; fingers have their own ids
    Phase phase = Phase::Down;
    Vector2 position;  // window pixels of the drawable, origin top-left
};

class Input {
public:
    static constexpr std::size_t kMaxPointerEvents = 64;

    // Keyboard axis: "Horizontal" (right minus left) and "Vertical"; gamepad sticks add in.
    float GetAxisRaw(std::string_view name) const {
        int i = AxisIndex(name);
        if (i < 0) return 0.0f;
        if (axisOverride_[i].set) return axisOverride_[i].value;
        float keys = 0;
        if (i == 0) keys = (Held(Key::Right) || Held(Key::D) ? 1.0f : 0.0f) -
                           (Held(Key::Left) || Held(Key::A) ? 1.0f : 0.0f);
        else keys = (Held(Key::Up) || Held(Key::W) ? 1.0f : 0.0f) -
                    (Held(Key::Down) || Held(Key::S) ? 1.0f : 0.0f);
        float v = keys != 0.0f ? keys : leftStick_[i];
        return Mathf::Clamp(v, -1.0f, 1.0f);
    }
    float GetAxis(std::string_view name) const { return GetAxisRaw(name); }

    // Virtual (touch stick) axis; 0 while nothing holds it.
    float VirtualAxis(std::string_view name) const {
        int i = AxisIndex(name);
        if (i < 0) return 0.0f;
        if (virtualHeld_[i]) return virtual_[i];
        return rightStick_[i];
    }
    void SetVirtualAxis(std::string_view name, float value, bool held = true) {
        int i = AxisIndex(name);
        if (i < 0) return;
        virtual_[i] = held ? Mathf::Clamp(value, -1.0f, 1.0f) : 0.0f;
        virtualHeld_[i] = held;
    }

    bool GetKey(Key k) const { return Held(k); }
    bool GetKeyDown(Key k) const { return pressed_[Index(k)]; }
    bool GetKeyUp(Key k) const { return released_[Index(k)]; }

    std::span<const PointerInput> pointerEvents() const {
        return {pointerEvents_.data(), pointerCount_};
    }
    // Whether the window has the keyboard's focus (always, without a window).
    bool focused() const { return focused_; }

    // ---- feeding ----
    // Clears what only lasts a frame (key presses, pointer events).
    void BeginFrame() {
        pressed_.fill(false);
        released_.fill(false);
        pointerCount_ = 0;
    }
    void SetKey(Key k, bool down) {
        std::size_t i = Index(k);
        if (down && !held_[i]) pressed_[i] = true;
        if (!down && held_[i]) released_[i] = true;
        held_[i] = down;
    }
    void SetFocused(bool focused) { focused_ = focused; }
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

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> pressed_{};
    std::array<bool, kKeys> released_{};
    std::array<float, 2> leftStick_{};
    std::array<float, 2> rightStick_{};
    std::array<float, 2> virtual_{};
    std::array<bool, 2> virtualHeld_{};
    std::array<Override, 2> axisOverride_{};
    std::array<PointerInput, kMaxPointerEvents> pointerEvents_{};
    std::size_t pointerCount_ = 0;
    bool focused_ = true;
};

}  // namespace lf

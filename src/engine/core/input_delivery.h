#pragma once
// The one way the window layer hands the player's input to the engine (engine/window, both
// backends): each key (by its place on the keyboard), controller button, pointer and finger
// event as it comes, the controllers' sticks, the interface's size, and the app going to the
// background and back. Each goes where the window used to put it (Input, the runtime) and is
// shown to the witness, when there is one: the run's recorder (engine/replay). Keys and buttons
// are kept as they are, before the bindings make game buttons of them, so a replay plays the
// same keys through whatever bindings its store holds. While a replay delivers the recorded
// input instead (engine/replay/input_replayer.h), the window's own is dropped.

#include "platform/input.h"

namespace lf {

class Runtime;

// Sees what the window layer delivers, in the order it comes.
class InputWitness {
  public:
    virtual ~InputWitness() = default;
    virtual void Key(KeyCode code, bool down) = 0;
    virtual void Button(PadButton button, bool down) = 0;
    virtual void Pointer(const PointerInput& pointer) = 0;
    virtual void Sticks(Vector2 left, Vector2 right) = 0;
    virtual void Background(bool inBackground) = 0;
    virtual void Screen(int width, int height) = 0;
};

class InputDelivery {
  public:
    InputDelivery(Runtime& runtime, Input& input) : runtime_(runtime), input_(input) {}

    void Key(KeyCode code, bool down) {
        if (replaying_) return;
        input_.SetPhysicalKey(code, down);
        if (witness_) witness_->Key(code, down);
    }
    void Button(PadButton button, bool down) {
        if (replaying_) return;
        input_.SetPadButton(button, down);
        if (witness_) witness_->Button(button, down);
    }
    void Pointer(const PointerInput& pointer) {
        if (replaying_) return;
        input_.PushPointer(pointer);
        if (witness_) witness_->Pointer(pointer);
    }
    // Every frame; the witness sees a change only.
    void Sticks(Vector2 left, Vector2 right) {
        if (replaying_) return;
        input_.SetLeftStick(left.x, left.y);
        input_.SetRightStick(right.x, right.y);
        if (witness_ && (left != left_ || right != right_)) witness_->Sticks(left, right);
        left_ = left;
        right_ = right;
    }
    // The window lost the focus or was minimised (true), or is back (runtime.cpp).
    void Background(bool inBackground);
    // The interface's size in pixels; the window applies it itself, unless a replay does.
    void Screen(int width, int height) {
        if (!replaying_ && witness_) witness_->Screen(width, height);
    }

    void SetWitness(InputWitness* witness) { witness_ = witness; }
    void SetReplaying(bool on) { replaying_ = on; }
    bool replaying() const { return replaying_; }

  private:
    Runtime& runtime_;
    Input& input_;
    InputWitness* witness_ = nullptr;
    bool replaying_ = false;
    Vector2 left_, right_;
};

}  // namespace lf

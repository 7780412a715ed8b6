#pragma once
// The one way the window layer hands the player's input to the engine (engine/window, both
// backends): each key, pointer and finger event as it comes, the controllers' sticks, the
// window's focus and the interface's size. Each goes into Input and is shown to the witness,
// when there is one: the run's recorder (engine/replay). While a replay delivers the recorded
// input instead (engine/replay/input_replayer.h), the window's own is dropped.

#include "platform/input.h"

namespace lf {

// Sees what the window layer delivers, in the order it comes.
class InputWitness {
public:
    virtual ~InputWitness() = default;
    virtual void Key(Key key, bool down) = 0;
    virtual void Pointer(const PointerInput& pointer) = 0;
    virtual void Sticks(Vector2 left, Vector2 right) = 0;
    virtual void Focus(bool focused) = 0;
    virtual void Screen(int width, int height) = 0;
};

class InputDelivery {
public:
    explicit InputDelivery(Input& input) : input_(input) {}

    void Key(lf::Key key, bool down) {
        if (replaying_) return;
        input_.SetKey(key, down);
        if (witness_) witness_->Key(key, down);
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
    void Focus(bool focused) {
        if (replaying_) return;
        input_.SetFocused(focused);
        if (witness_) witness_->Focus(focused);
    }
    // The interface's size in pixels; the window applies it itself, unless a replay does.
    void Screen(int width, int height) {
        if (!replaying_ && witness_) witness_->Screen(width, height);
    }

    void SetWitness(InputWitness* witness) { witness_ = witness; }
    void SetReplaying(bool on) { replaying_ = on; }
    bool replaying() const { return replaying_; }

private:
    Input& input_;
    InputWitness* witness_ = nullptr;
    bool replaying_ = false;
    Vector2 left_, right_;
};

}  // namespace lf

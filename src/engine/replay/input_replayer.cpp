/*
 * Feeds a tape's frames back into the engine. NextDelta selects a frame and returns its delta,
 * then BeginFrame delivers that frame's events in recorded order to Input, the runtime or the
 * screen callback. NextDelta must therefore come before each tick, the first included: playing_
 * starts at 0, so a BeginFrame ahead of it would deliver frame 0 twice. The tape is held by
 * reference and must outlive this object.
 */
#include "engine/replay/input_replayer.h"

#include "engine/core/runtime.h"

namespace lf {

InputReplayer::InputReplayer(Runtime& runtime, const Tape& tape,
                             std::function<void(int, int)> screen)
    : runtime_(runtime), tape_(tape), screen_(std::move(screen)) {
    runtime_.inputDelivery().SetReplaying(true);
}

InputReplayer::~InputReplayer() {
    runtime_.inputDelivery().SetReplaying(false);
}

double InputReplayer::NextDelta() {
    if (done()) return 0;
    playing_ = next_++;
    return tape_.delta(playing_);
}

void InputReplayer::BeginFrame(float) {
    // An index equal to the frame count means nothing is waiting, as after the last frame.
    if (playing_ >= tape_.frameCount()) return;
    Input& input = runtime_.input();
    for (const TapeEvent& e : tape_.events(playing_)) {
        switch (e.kind) {
            case TapeEvent::Kind::Key:
                input.SetPhysicalKey(e.key, e.on);
                break;
            case TapeEvent::Kind::Button:
                input.SetPadButton(e.button, e.on);
                break;
            case TapeEvent::Kind::Pointer:
                input.PushPointer(e.pointer);
                break;
            case TapeEvent::Kind::Sticks:
                input.SetLeftStick(e.left.x, e.left.y);
                input.SetRightStick(e.right.x, e.right.y);
                break;
            case TapeEvent::Kind::Background:
                runtime_.SetAppBackground(e.on);
                break;
            case TapeEvent::Kind::Screen:
                if (screen_) screen_(e.width, e.height);
                break;
        }
    }
    playing_ = tape_.frameCount();  // each frame's input once
}

}  // namespace lf

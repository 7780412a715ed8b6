/*
 * Gathers a frame's input events and writes them, with the frame's delta, as one tape record. It
 * is the input delivery's witness for as long as it lives; the callbacks each pack their arguments
 * into a TapeEvent and pass it to Add, which fills a fixed array in order of arrival. EndFrame
 * hands over the filled part and resets the count.
 */
#include "engine/replay/input_recorder.h"

#include "engine/core/runtime.h"
#include "platform/log.h"

namespace lf {

InputRecorder::InputRecorder(Runtime& runtime, TapeWriter& tape) : runtime_(runtime), tape_(tape) {
    runtime_.inputDelivery().SetWitness(this);
}

InputRecorder::~InputRecorder() {
    // Unregisters first, or the delivery would be left pointing at a destroyed witness.
    runtime_.inputDelivery().SetWitness(nullptr);
}

void InputRecorder::Add(const TapeEvent& e) {
    if (count_ < events_.size()) {
        events_[count_++] = e;
    } else if (!overflowed_) {
        // This flag is not reset by EndFrame, so the warning comes once per recorder, while later
        // frames again have the full room.
        overflowed_ = true;
        runtime_.log().Warning("the recording of this run lost input events of a crowded frame");
    }
}

void InputRecorder::Key(KeyCode code, bool down) {
    TapeEvent e;
    e.kind = TapeEvent::Kind::Key;
    e.key = code;
    e.on = down;
    Add(e);
}

void InputRecorder::Button(PadButton button, bool down) {
    TapeEvent e;
    e.kind = TapeEvent::Kind::Button;
    e.button = button;
    e.on = down;
    Add(e);
}

void InputRecorder::Pointer(const PointerInput& pointer) {
    TapeEvent e;
    e.kind = TapeEvent::Kind::Pointer;
    e.pointer = pointer;
    Add(e);
}

void InputRecorder::Sticks(Vector2 left, Vector2 right) {
    TapeEvent e;
    e.kind = TapeEvent::Kind::Sticks;
    e.left = left;
    e.right = right;
    Add(e);
}

void InputRecorder::Background(bool inBackground) {
    TapeEvent e;
    e.kind = TapeEvent::Kind::Background;
    e.on = inBackground;
    Add(e);
}

void InputRecorder::Screen(int width, int height) {
    TapeEvent e;
    e.kind = TapeEvent::Kind::Screen;
    e.width = width;
    e.height = height;
    Add(e);
}

// Events delivered between frames (while the window waits, minimised) belong to the next one,
// as Input keeps them for it.
void InputRecorder::EndFrame() {
    tape_.Frame(delta_, {events_.data(), count_});
    count_ = 0;
}

}  // namespace lf

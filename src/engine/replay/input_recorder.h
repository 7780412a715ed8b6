#pragma once
// Records a run: sees what the window layer delivers (engine/core/input_delivery.h) and, at the
// end of every frame, writes the frame's real delta and those events to a tape (tape.h). Add it
// as a subsystem once the tape has its files and its start.
//
// Room for a frame's events is made up front; a frame that brings more than that (thousands of
// events, which no window delivers) keeps the first ones and the recording says it is cut.

#include <array>
#include <cstddef>

#include "engine/core/input_delivery.h"
#include "engine/core/subsystem.h"
#include "engine/replay/tape.h"

namespace lf {

class Runtime;

class InputRecorder final : public Subsystem, public InputWitness {
  public:
    InputRecorder(Runtime& runtime, TapeWriter& tape);
    ~InputRecorder() override;

    // ---- InputWitness
    void Key(KeyCode code, bool down) override;
    void Button(PadButton button, bool down) override;
    void Pointer(const PointerInput& pointer) override;
    void Sticks(Vector2 left, Vector2 right) override;
    void Background(bool inBackground) override;
    void Screen(int width, int height) override;

    // ---- Subsystem
    void BeginFrame(float unscaledDelta) override { delta_ = unscaledDelta; }
    void EndFrame() override;

    bool overflowed() const { return overflowed_; }

  private:
    void Add(const TapeEvent& e);

    static constexpr std::size_t kEventsPerFrame = 1024;
    Runtime& runtime_;
    TapeWriter& tape_;
    float delta_ = 0;
    std::array<TapeEvent, kEventsPerFrame> events_{};
    std::size_t count_ = 0;
    bool overflowed_ = false;
};

}  // namespace lf

#pragma once
// Plays a recording back: stands in for the window layer (whose own input it turns away) and
// delivers each frame the recorded input, while the app ticks every frame with its recorded
// real delta (NextDelta). Add it as a subsystem where the window would be, before the
// interface, so its input reaches the frame at the same point.

#include <cstddef>
#include <functional>

#include "engine/core/subsystem.h"
#include "engine/replay/tape.h"

namespace lf {

class Runtime;

class InputReplayer final : public Subsystem {
  public:
    // `screen` lays the interface out at a recorded size (the app sets the interface's and
    // the graphics' size).
    InputReplayer(Runtime& runtime, const Tape& tape, std::function<void(int, int)> screen);
    ~InputReplayer() override;

    bool done() const { return next_ >= tape_.frameCount(); }
    // The real delta of the next frame, which the next Tick plays.
    double NextDelta();
    std::size_t framesPlayed() const { return next_; }

    void BeginFrame(float unscaledDelta) override;

  private:
    Runtime& runtime_;
    const Tape& tape_;
    std::function<void(int, int)> screen_;
    std::size_t next_ = 0;     // the frame NextDelta hands out next
    std::size_t playing_ = 0;  // the frame being ticked
};

}  // namespace lf

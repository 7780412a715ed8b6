#pragma once
// Engine-side questions about objects and components, from the engine's record beside each
// handle slot, and the frame clock the runtime sets. Only the runtime and the backends include
// this; game code never does.

#include <cstdint>

#include "engine/core/object_records.h"
#include "platform/object.h"
#include "platform/time.h"

namespace lf {

class RuntimeAccess {
  public:
    static bool wants(const Component& c, Callback cb) { return (RecordOf(c).callbacks & cb) != 0; }
    // Enabled, on an object active in the hierarchy, not being destroyed.
    static bool receivesEvents(const Component& c) {
        const detail::ComponentState& s = State(c);
        return s.enabled && !s.destroyPending && s.gameObject->activeInHierarchy() &&
               !s.gameObject->destroyPending();
    }
    // Started, and receives events: what a frame's update lists call (one look at the record).
    static bool runs(const Component& c) {
        const ObjectRecord& r = RecordOf(c);
        const detail::ComponentState& s = *r.component;
        return r.started && s.enabled && !s.destroyPending && s.gameObject->activeInHierarchy() &&
               !s.gameObject->destroyPending();
    }
    static bool awoken(const Component& c) { return RecordOf(c).awoken; }
    static bool componentDestroyPending(const Component& c) { return State(c).destroyPending; }
    // Creation order of objects, for deterministic event ordering.
    static std::uint64_t serial(const GameObject& o) { return RecordOf(o).serial; }
};

// The runtime's Time, which it alone moves on.
class FrameClock final : public Time {
  public:
    void SetFrame(float delta, float unscaled, double game, double real, std::uint64_t frame) {
        deltaTime_ = delta;
        unscaledDeltaTime_ = unscaled;
        gameSeconds_ = game;
        realSeconds_ = real;
        frameCount_ = frame;
    }
    void SetInFixedStep(bool in) { inFixedStep_ = in; }
};

}  // namespace lf

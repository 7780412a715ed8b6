#pragma once
// Engine-side access to the private state of objects, components and time. Only the runtime
// and the backends include this; game code never does.

#include <cstdint>

#include "platform/object.h"
#include "platform/time.h"

namespace lf {

class RuntimeAccess {
public:
    static bool wants(const Component& c, Callback cb) { return (c.callbacks_ & cb) != 0; }
    // Enabled, on an object active in the hierarchy, not being destroyed.
    static bool receivesEvents(const Component& c) {
        return c.enabled_ && !c.destroyPending_ && c.gameObject_->activeInHierarchy() &&
               !c.gameObject_->destroyPending();
    }
    static bool awoken(const Component& c) { return c.awoken_; }
    static bool componentDestroyPending(const Component& c) { return c.destroyPending_; }
    // Creation order of objects, for deterministic event ordering.
    static std::uint64_t serial(const GameObject& o) { return o.serial_; }

    static void setFrame(Time& t, float delta, float unscaled, double game, double real,
                         std::uint64_t frame) {
        t.deltaTime_ = delta;
        t.unscaledDeltaTime_ = unscaled;
        t.gameSeconds_ = game;
        t.realSeconds_ = real;
        t.frameCount_ = frame;
    }
    static void setInFixedStep(Time& t, bool in) { t.inFixedStep_ = in; }
};

}  // namespace lf

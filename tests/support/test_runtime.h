/*
 * Couples a Runtime to the in-memory services it runs on, and exposes both, so a test can set up
 * preferences or random values, advance time with Frames and then read the log or analytics. No
 * scene is started and no frame runs until the test asks.
 */
#pragma once
// A headless runtime with in-memory services, for tests that drive frames by hand.

#include <memory>

#include "engine/core/runtime.h"
#include "support/memory_services.h"

namespace lf {

class TestRuntime {
  public:
    explicit TestRuntime(std::uint64_t seed = 1)
        : services_(seed), runtime_(std::make_unique<Runtime>(services_.Services())) {}

    Runtime* operator->() { return runtime_.get(); }
    Runtime& operator*() { return *runtime_; }
    Runtime& runtime() { return *runtime_; }

    MemoryLog& log() { return services_.log; }
    XoshiroRandom& random() { return services_.random; }
    MemoryPrefs& prefs() { return services_.prefs; }
    RecordingAnalytics& analytics() { return services_.analytics; }
    AppServices& app() { return services_.app; }

    void Frames(int n, double delta = 1.0 / 60) {
        for (int i = 0; i < n; ++i) runtime_->Tick(delta);
    }

  private:
    // Declared before runtime_, which holds pointers into it: it must be built first and destroyed
    // last.
    MemoryServices<> services_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace lf

#pragma once
// A headless runtime with in-memory services, for tests that drive frames by hand.

#include <memory>

#include "engine/core/runtime.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/services/analytics.h"
#include "engine/services/app_services.h"
#include "engine/services/log.h"
#include "engine/services/random.h"

namespace lf {

class TestRuntime {
public:
    explicit TestRuntime(std::uint64_t seed = 1) : random_(seed) {
        RuntimeServices s;
        s.log = &log_;
        s.random = &random_;
        s.prefs = &prefs_;
        s.analytics = &analytics_;
        s.app = &app_;
        s.resourceDir = LANEFIRE_SOURCE_DATA_DIR;
        s.headless = true;
        runtime_ = std::make_unique<Runtime>(s);
    }

    Runtime* operator->() { return runtime_.get(); }
    Runtime& operator*() { return *runtime_; }
    Runtime& runtime() { return *runtime_; }

    MemoryLog& log() { return log_; }
    XoshiroRandom& random() { return random_; }
    MemoryPrefs& prefs() { return prefs_; }
    RecordingAnalytics& analytics() { return analytics_; }
    AppServices& app() { return app_; }

    void Frames(int n, double delta = 1.0 / 60) {
        for (int i = 0; i < n; ++i) runtime_->Tick(delta);
    }

private:
    MemoryLog log_;
    XoshiroRandom random_;
    MemoryPrefs prefs_;
    RecordingAnalytics analytics_;
    AppServices app_{log_, AppServices::UrlMode::Record};
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace lf

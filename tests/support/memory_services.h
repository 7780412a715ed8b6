#pragma once
// The services of a headless runtime kept in memory, for tests and benchmarks: a log to read
// back, a seeded (or scripted) random source, a preference store, recorded analytics and app
// services that only record the links they are asked to open.

#include <cstdint>

#include "engine/core/runtime.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/services/analytics.h"
#include "engine/services/app_services.h"
#include "engine/services/log.h"
#include "engine/services/random.h"

namespace lf {

template <class RandomSource = XoshiroRandom>
struct MemoryServices {
    explicit MemoryServices(std::uint64_t seed = 1, LogLevel level = LogLevel::Debug)
        : log(level), random(seed) {}

    // The services for a Runtime (or a game host), reading data files from the source tree.
    RuntimeServices Services() {
        RuntimeServices s;
        s.log = &log;
        s.random = &random;
        s.prefs = &prefs;
        s.analytics = &analytics;
        s.app = &app;
        s.resourceDir = LANEFIRE_SOURCE_DATA_DIR;
        s.headless = true;
        return s;
    }

    MemoryLog log;
    RandomSource random;
    MemoryPrefs prefs;
    RecordingAnalytics analytics;
    AppServices app{log, AppServices::UrlMode::Record};
};

}  // namespace lf

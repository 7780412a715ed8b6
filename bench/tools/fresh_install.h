#pragma once
// What the start-up tools share: the program's own services on a fresh install (a data folder
// of the process's own, empty at the start and removed at the end), the clock they are timed
// with and their command line.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/runtime.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/analytics.h"
#include "engine/services/app_services.h"
#include "engine/services/log.h"
#include "engine/services/random.h"

namespace lf::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Milliseconds from the process's start (as the kernel counts it, in clock ticks) to now.
inline double MsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name (which may hold spaces) start after the last ')'.
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return (uptime - static_cast<double>(startTicks) / sysconf(_SC_CLK_TCK)) * 1000.0;
}

// The word after `name` on the command line, or `fallback`.
inline std::string Arg(int argc, char** argv, const char* name, const char* fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return argv[i + 1];
    return fallback;
}

inline int IntArg(int argc, char** argv, const char* name, int fallback) {
    const std::string word = Arg(argc, argv, name, "");
    return word.empty() ? fallback : std::atoi(word.c_str());
}

// The services the program makes, on their real backends (SQLite, the log file, the analytics
// file), in /tmp/<tool>_<pid>. Declare it before the host that uses it.
class FreshInstall {
  public:
    explicit FreshInstall(const std::string& tool)
        : dir(Empty(std::filesystem::temp_directory_path() /
                    (tool + "_" + std::to_string(getpid())))),
          log(dir / "lanefire.log"),
          random(1),
          prefs(dir / "prefs.db", log),
          app(log, AppServices::UrlMode::Record),
          analytics(
              dir, [] { return 0.0; }, log) {}
    ~FreshInstall() { std::filesystem::remove_all(dir); }
    FreshInstall(const FreshInstall&) = delete;
    FreshInstall& operator=(const FreshInstall&) = delete;

    RuntimeServices Services(bool headless) {
        RuntimeServices s;
        s.log = &log;
        s.random = &random;
        s.prefs = &prefs;
        s.analytics = &analytics;
        s.app = &app;
        s.resourceDir = LANEFIRE_SOURCE_DATA_DIR;
        s.headless = headless;
        return s;
    }

    const std::filesystem::path dir;
    SpdLog log;
    XoshiroRandom random;
    SqlitePrefs prefs;
    AppServices app;
    FileAnalytics analytics;

  private:
    static std::filesystem::path Empty(std::filesystem::path dir) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
};

}  // namespace lf::bench

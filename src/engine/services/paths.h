#pragma once
// Where the game keeps its data, its log and its shipped resources.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lf {

struct GamePaths {
    std::filesystem::path dataDir;      // preference store, analytics
    std::filesystem::path stateDir;     // the log
    std::filesystem::path resourceDir;  // shipped data files (the tuning asset, ...)
};

// The environment variables the folders depend on; empty when unset.
struct PathEnvironment {
    std::string home;
    std::string xdgDataHome;
    std::string xdgStateHome;
    static PathEnvironment FromProcess();
};

// dataDir: $XDG_DATA_HOME/lanefire (else ~/.local/share/lanefire); stateDir:
// $XDG_STATE_HOME/lanefire (else ~/.local/state/lanefire); a given dataDir replaces both.
// resourceDir: the given one, else the installed data folder relative to the executable's
// (../share/lanefire beside bin/), else a "data" folder beside the executable or up to three
// levels above it, else the installed place, where the loader then reports what is missing.
// Relative XDG values are ignored, as the XDG rules ask. Nothing is created here.
GamePaths ResolvePaths(const std::optional<std::filesystem::path>& dataDir,
                       const std::optional<std::filesystem::path>& resourceDir,
                       const std::filesystem::path& executablePath,
                       const PathEnvironment& env = PathEnvironment::FromProcess());

// The running executable (from /proc/self/exe), else argv0 made absolute.
std::filesystem::path ExecutablePath(const char* argv0);

// The file an asset name stands for inside the resource folder, or nothing when the name is
// empty, absolute, contains "..", a NUL or a backslash, or resolves (through links too)
// outside the folder.
std::optional<std::filesystem::path> AssetPath(const std::filesystem::path& resourceDir,
                                               std::string_view name);

}  // namespace lf

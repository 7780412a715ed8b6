#include "engine/services/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#ifndef LANEFIRE_DATA_FROM_BIN
#define LANEFIRE_DATA_FROM_BIN "../share/lanefire"
#endif

namespace lf {

namespace fs = std::filesystem;

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFromPasswd() {
    // getpwuid_r stores the strings of the entry in this buffer, so pw_dir has to be copied into
    // the returned string before the buffer goes away.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under
// the home folder.
fs::path XdgBase(const std::string& value, const std::string& home, const char* fallback) {
    if (!value.empty() && fs::path(value).is_absolute()) return fs::path(value);
    // With no home folder known, the fallback lands under the current directory.
    fs::path base = home.empty() ? fs::current_path() : fs::path(home);
    return base / fallback;
}

// Absolute, without "." and ".." and without a trailing separator.
fs::path Clean(const fs::path& p) {
    std::error_code ec;
    fs::path out = fs::absolute(p, ec).lexically_normal();
    // "/srv/game/" has an empty file name, and its parent path is "/srv/game". The root is left
    // alone.
    if (!out.has_filename() && out != out.root_path()) out = out.parent_path();
    return out;
}

// The installed layout first (bin/lanefire and share/lanefire/ under one prefix), then a "data"
// folder beside the executable or up to three levels above it (the build tree links one beside
// the program). Nothing points back into a source or build tree from elsewhere, so a copied or
// installed game uses its own data or says that it has none. When nothing is found, the
// installed place is returned, for the message that names what is missing.
fs::path FindResourceDir(const fs::path& executablePath) {
    std::error_code ec;
    fs::path dir = fs::absolute(executablePath, ec).parent_path();
    const fs::path installed = (dir / LANEFIRE_DATA_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed;
    for (int level = 0; level <= 3 && !dir.empty(); ++level) {
        fs::path candidate = dir / "data";
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
        if (dir == dir.root_path()) break;
        dir = dir.parent_path();
    }
    return installed;
}

// Compares whole path elements, so /x/data2 is not inside /x/data. The root itself does not count
// as inside.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        // A trailing separator leaves an empty last element on the root.
        if (r->empty()) break;
        if (c == candidate.end() || *r != *c) return false;
    }
    return c != candidate.end() && !c->empty();
}

}  // namespace

PathEnvironment PathEnvironment::FromProcess() {
    PathEnvironment env{EnvOrEmpty("HOME"), EnvOrEmpty("XDG_DATA_HOME"),
                        EnvOrEmpty("XDG_STATE_HOME")};
    if (env.home.empty()) env.home = HomeFromPasswd();
    return env;
}

GamePaths ResolvePaths(const std::optional<fs::path>& dataDir,
                       const std::optional<fs::path>& resourceDir, const fs::path& executablePath,
                       const PathEnvironment& env) {
    GamePaths paths;
    if (dataDir && !dataDir->empty()) {
        paths.dataDir = Clean(*dataDir);
        // An explicit folder takes the log as well, so one override moves everything that is
        // written.
        paths.stateDir = paths.dataDir;
    } else {
        paths.dataDir = XdgBase(env.xdgDataHome, env.home, ".local/share") / "lanefire";
        paths.stateDir = XdgBase(env.xdgStateHome, env.home, ".local/state") / "lanefire";
    }
    if (resourceDir && !resourceDir->empty()) {
        paths.resourceDir = Clean(*resourceDir);
    } else {
        paths.resourceDir = FindResourceDir(executablePath);
    }
    return paths;
}

fs::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    if (argv0 == nullptr || *argv0 == '\0') return {};
    return fs::absolute(argv0, ec);
}

std::optional<fs::path> AssetPath(const fs::path& resourceDir, std::string_view name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    // Refuses two adjacent dots anywhere, so a name such as "a..b" is turned down too.
    if (name.find("..") != std::string_view::npos) return std::nullopt;
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    if (name.find('\\') != std::string_view::npos) return std::nullopt;

    std::error_code ec;
    // The root is resolved first so that both sides of the IsInside comparison have their links
    // followed.
    fs::path root = fs::weakly_canonical(resourceDir, ec);
    if (ec) return std::nullopt;
    // weakly_canonical accepts missing trailing parts, so a returned path need not exist.
    fs::path candidate = fs::weakly_canonical(root / fs::path(name), ec);
    if (ec || !IsInside(root, candidate)) return std::nullopt;
    return candidate;
}

}  // namespace lf

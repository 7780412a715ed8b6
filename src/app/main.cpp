// lanefire: the game's entry point. Wires the services and backends into a runtime, registers
// the game's data and content, and runs windowed or headless.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/build_version.h"
#include "app/game_host.h"
#include "app/options.h"
#include "app/stop_signals.h"
#include "app/summary.h"
#include "content/emblem.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/analytics.h"
#include "engine/services/app_services.h"
#include "engine/services/folder_lock.h"
#include "engine/services/log.h"
#include "engine/services/paths.h"
#include "engine/services/private_files.h"
#include "engine/services/random.h"
#include "engine/window/window_system.h"
#include "platform/scene.h"
#include "platform/stats.h"

namespace lf::app {
namespace {

// The window's icon, painted from the emblem as the desktop's icons are.
constexpr int kWindowIcon = 128;

class Game {
public:
    explicit Game(const Options& options) : options_(options) {}

    int Run(const char* argv0) {
        InstallStopSignals();
        paths_ = ResolvePaths(OptionalPath(options_.dataDir), OptionalPath(options_.resourceDir),
                              ExecutablePath(argv0));
        MakeFoldersPrivate();
        log_ = std::make_unique<SpdLog>(paths_.stateDir / "lanefire.log");
        log_->Info(std::string("lanefire ") + BuildVersion());
        log_->Info("saved data: " + paths_.dataDir.string());
        log_->Info("log: " + (paths_.stateDir / "lanefire.log").string());
        log_->Info("shipped data: " + paths_.resourceDir.string());

        lock_ = std::make_unique<FolderLock>(paths_.dataDir);
        const bool taken = lock_->state() == FolderLock::State::TakenByAnother;
        if (taken && options_.headless) return RefuseTakenFolder();
        if (taken) log_->Warning(TakenFolderText() + "; this one plays without saving");
        if (lock_->state() == FolderLock::State::Unavailable)
            log_->Warning("no lock on the data folder (" + lock_->problem() +
                          "); a second game on it would not be noticed");

        random_ = std::make_unique<XoshiroRandom>(options_.seed);
        prefs_ = std::make_unique<SqlitePrefs>(
            paths_.dataDir / "prefs.db", *log_,
            taken ? SqlitePrefs::Access::ReadOnly : SqlitePrefs::Access::ReadWrite);
        app_ = std::make_unique<AppServices>(
            *log_, options_.headless ? AppServices::UrlMode::Record : AppServices::UrlMode::Open);
        app_->QuitWhenSet(StopSignalFlag());
        start_ = std::chrono::steady_clock::now();
        // Events carry the runtime's real time, which a headless run advances by whole frames,
        // so a seeded run writes the same file every time.
        analytics_ = std::make_unique<FileAnalytics>(
            paths_.dataDir, [this] { return runtime_ ? runtime_->time().realSeconds() : 0.0; },
            *log_);

        RuntimeServices services;
        services.log = log_.get();
        services.random = random_.get();
        services.prefs = prefs_.get();
        services.analytics = analytics_.get();
        services.app = app_.get();
        services.resourceDir = paths_.resourceDir.string();
        services.headless = options_.headless;
        host_ = std::make_unique<GameHost>(services, HostOptionsFrom(options_));
        runtime_ = &host_->runtime();

        WindowOptions window;
        window.width = options_.width;
        window.height = options_.height;
        window.fullscreen = options_.fullscreen;
        window.screenshotPath = options_.screenshot;
        window.appId = std::string(app_->identifier());
        if (!options_.headless) {
            window.iconSize = kWindowIcon;
            window.icon = content::PaintEmblem(kWindowIcon, 4);
        }
        std::string error;
        if (!host_->AddBackends(&window, app_.get(), &error)) {
            std::fprintf(stderr, "lanefire: no window (%s); try --headless\n", error.c_str());
            return 1;
        }
        window_ = host_->window();
        if (!host_->RegisterGame(&error)) {
            std::fprintf(stderr, "lanefire: %s\n", error.c_str());
            log_->Error(error);
            return 2;
        }
        if (options_.level && !host_->StoreLevel(*options_.level, &error)) {
            std::fprintf(stderr, "lanefire: %s\n", error.c_str());
            return 2;
        }

        bool started = options_.scene.empty() ? runtime_->StartScene(0)
                                              : runtime_->StartScene(options_.scene);
        if (!started) {
            std::fprintf(stderr, "lanefire: there is no scene named \"%s\"\n",
                         options_.scene.c_str());
            return 2;
        }
        host_->Run(options_.frames);
        const int signal = *StopSignalFlag();
        if (signal) {
            log_->Info(std::string("stopped by ") + StopSignalName(signal));
            runtime_->stats().SetText("signal", StopSignalName(signal));
        }
        int status = 0;
        if (!options_.screenshot.empty() && !signal) status = SaveScreenshot();
        // Windowed runs end with the summary too: benchmarks in a window read its timing.
        PrintSummary();
        Close();
        return signal ? 128 + signal : status;
    }

private:
    static std::optional<std::filesystem::path> OptionalPath(const std::string& s) {
        if (s.empty()) return std::nullopt;
        return std::filesystem::path(s);
    }

    // The folders the game makes are the player's alone; the default ones are the game's own,
    // so they lose the wider rights an older version gave them (a folder named with --data-dir
    // is the player's choice and keeps its mode).
    void MakeFoldersPrivate() {
        for (const auto& dir : {paths_.dataDir, paths_.stateDir}) {
            MakePrivateFolder(dir);
            if (options_.dataDir.empty()) KeepPrivate(dir);
        }
    }

    std::string TakenFolderText() const {
        const std::string who =
            lock_->holder() > 0 ? " (process " + std::to_string(lock_->holder()) + ")" : "";
        return "another Lanefire" + who + " is playing on the data folder " +
               paths_.dataDir.string();
    }

    // Two games on one folder would overwrite each other's progress: a run nobody watches
    // stops rather than play a game it cannot keep.
    int RefuseTakenFolder() {
        const std::string text = TakenFolderText();
        log_->Error(text + "; stopped without playing");
        std::fprintf(stderr,
                     "lanefire: %s; close it, or give this run a folder of its own with "
                     "--data-dir\n",
                     text.c_str());
        return 2;
    }

    double RealSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    // Scene first (its components may still write), then the services they wrote to.
    void Close() {
        host_.reset();
        analytics_.reset();
        prefs_.reset();
        lock_.reset();
    }

    int SaveScreenshot() {
        if (!window_) {
            std::fprintf(stderr, "lanefire: --screenshot needs a window (no --headless)\n");
            return 2;
        }
        std::string error;
        if (!window_->SaveScreenshot(options_.screenshot, &error)) {
            std::fprintf(stderr, "lanefire: screenshot failed: %s\n", error.c_str());
            return 1;
        }
        log_->Info("screenshot written to " + options_.screenshot);
        return 0;
    }

    void PrintSummary() {
        std::string line = SummaryLine(*runtime_, RealSeconds());
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    Options options_;
    GamePaths paths_;
    std::unique_ptr<SpdLog> log_;
    std::unique_ptr<FolderLock> lock_;
    std::unique_ptr<XoshiroRandom> random_;
    std::unique_ptr<SqlitePrefs> prefs_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<FileAnalytics> analytics_;
    std::unique_ptr<GameHost> host_;
    Runtime* runtime_ = nullptr;
    WindowSystem* window_ = nullptr;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace
}  // namespace lf::app

int main(int argc, char** argv) {
    lf::app::Options options;
    if (auto status = lf::app::ParseOptions(argc, argv, options)) return *status;
    lf::app::Game game(options);
    return game.Run(argc > 0 ? argv[0] : "lanefire");
}

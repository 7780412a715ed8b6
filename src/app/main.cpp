// lanefire: the game's entry point on the desktop. Makes the desktop's services (the log file,
// the store and the analytics in the data folder, its lock), starts the game on them as every
// program does (app/game_start.h), and plays it windowed or headless; or plays a recording back.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/build_version.h"
#include "app/game_host.h"
#include "app/game_start.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/stop_signals.h"
#include "app/summary.h"
#include "content/emblem.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/replay/input_replayer.h"
#include "engine/replay/tape.h"
#include "engine/services/analytics.h"
#include "engine/services/app_services.h"
#include "engine/services/folder_lock.h"
#include "engine/services/game_files.h"
#include "engine/services/log.h"
#include "engine/services/paths.h"
#include "engine/services/private_files.h"
#include "engine/services/random.h"
#include "engine/services/system_languages.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_system.h"
#include "platform/scene.h"
#include "platform/screen.h"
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
        if (!options_.replay.empty()) return Replay(argv0);
        OpenDataFolder(argv0);
        if (taken_ && options_.headless) return RefuseTakenFolder();
        MakeServices();
        StartSteps steps;
        steps.beforeFirstScene = [this](GameHost& game) { return StartRecording(game.runtime()); };
        StartFailure failure;
        host_ = StartGame(Services(), options_, HostOptionsOfThisRun(), Window(), steps, &failure);
        if (!host_) return Refuse(failure);
        runtime_ = &host_->runtime();
        window_ = host_->window();
        return Play();
    }

    // --replay: the recorded run again, on its own seed, settings and copy of the store, in
    // memory (the player's data folder is not touched); then whether it ended as recorded.
    int Replay(const char* argv0) {
        Tape tape;
        RecordedRun run;
        if (int status = LoadRecording(tape, run); status != 0) return status;
        TakeRecordedOptions(run);
        const HostOptions host = ReplayHostOptions(run);
        MakeReplayServices(argv0, tape, std::move(run.prefs));
        WindowOptions window = Window();
        window.title = "Lanefire (replay)";
        Options start = options_;
        start.level.reset();  // the recorded store holds the level the run played
        StartFailure failure;
        host_ = StartGame(Services(), start, host, window, ReplaySteps(tape, run), &failure);
        if (!host_) {
            if (failure.step == StartFailure::Step::Scene)
                failure.message = "--replay: " + options_.replay + " is damaged: no scene \"" +
                                  options_.scene + "\"";
            return Refuse(failure);
        }
        runtime_ = &host_->runtime();
        window_ = host_->window();
        return PlayBack(tape);
    }

  private:
    // An empty string stands for an option that was not given, and ResolvePaths receives that as
    // no value.
    static std::optional<std::filesystem::path> OptionalPath(const std::string& s) {
        if (s.empty()) return std::nullopt;
        return std::filesystem::path(s);
    }

    // ---- a game's start: its folders and log, its services, its host

    // The data folder, the log in the state folder, and the lock that tells whether another
    // game plays on the folder (then this one plays without saving).
    void OpenDataFolder(const char* argv0) {
        paths_ = ResolvePaths(OptionalPath(options_.dataDir), OptionalPath(options_.resourceDir),
                              ExecutablePath(argv0));
        MakeFoldersPrivate();
        log_ = std::make_unique<SpdLog>(paths_.stateDir / "lanefire.log");
        log_->Info(std::string("lanefire ") + BuildVersion());
        log_->Info("saved data: " + paths_.dataDir.string());
        log_->Info("log: " + (paths_.stateDir / "lanefire.log").string());
        log_->Info("shipped data: " + paths_.resourceDir.string());

        lock_ = std::make_unique<FolderLock>(paths_.dataDir);
        taken_ = lock_->state() == FolderLock::State::TakenByAnother;
        if (taken_ && !options_.headless)
            log_->Warning(TakenFolderText() + "; this one plays without saving");
        if (lock_->state() == FolderLock::State::Unavailable)
            log_->Warning("no lock on the data folder (" + lock_->problem() +
                          "); a second game on it would not be noticed");
    }

    void MakeServices() {
        random_ = std::make_unique<XoshiroRandom>(options_.seed);
        prefs_ = std::make_unique<SqlitePrefs>(
            paths_.dataDir / "prefs.db", *log_,
            taken_ ? SqlitePrefs::Access::ReadOnly : SqlitePrefs::Access::ReadWrite);
        app_ = std::make_unique<AppServices>(
            *log_, options_.headless ? AppServices::UrlMode::Record : AppServices::UrlMode::Open);
        app_->QuitWhenSet(StopSignalFlag());
        start_ = std::chrono::steady_clock::now();
        // Events carry the runtime's real time, which a headless run advances by whole frames,
        // so a seeded run writes the same file every time.
        analytics_ = std::make_unique<FileAnalytics>(
            paths_.dataDir, [this] { return runtime_ ? runtime_->time().realSeconds() : 0.0; },
            *log_);
        // A game that plays without saving keeps its other files (the FREE RIDE ghost) in memory.
        if (taken_)
            files_ = std::make_unique<MemoryFiles>();
        else
            files_ = std::make_unique<FolderFiles>(paths_.dataDir, *log_);
    }

    // A replay's: the log on the console only, the recorded store in memory, the analytics
    // events kept in memory.
    void MakeReplayServices(const char* argv0, const Tape& tape, MemoryPrefs store) {
        paths_ =
            ResolvePaths(std::nullopt, OptionalPath(options_.resourceDir), ExecutablePath(argv0));
        log_ = std::make_unique<SpdLog>(std::filesystem::path());
        log_->Info("lanefire " LANEFIRE_VERSION ": replaying " + options_.replay + " (" +
                   std::to_string(tape.frameCount()) + " frames)");
        random_ = std::make_unique<XoshiroRandom>(options_.seed);
        replayPrefs_ = std::make_unique<MemoryPrefs>(std::move(store));
        app_ = std::make_unique<AppServices>(*log_, AppServices::UrlMode::Record);
        app_->QuitWhenSet(StopSignalFlag());
        start_ = std::chrono::steady_clock::now();
        replayAnalytics_ = std::make_unique<RecordingAnalytics>();
    }

    ProgramServices Services() {
        ProgramServices services;
        services.log = log_.get();
        services.random = random_.get();
        services.prefs = prefs_ ? static_cast<Prefs*>(prefs_.get()) : replayPrefs_.get();
        services.files = files_.get();
        services.analytics =
            analytics_ ? static_cast<Analytics*>(analytics_.get()) : replayAnalytics_.get();
        services.app = app_.get();
        services.resourceDir = paths_.resourceDir.string();
        return services;
    }

    HostOptions HostOptionsOfThisRun() const {
        HostOptions host = HostOptionsFrom(options_);
        host.systemLanguages = SystemLanguages();
        return host;
    }

    WindowOptions Window() {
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
        return window;
    }

    // A start that stopped: why, on the standard error, and the status to exit with.
    static int Refuse(const StartFailure& failure) {
        if (failure.step == StartFailure::Step::Window)
            std::fprintf(stderr, "lanefire: %s; try --headless\n", failure.message.c_str());
        else
            std::fprintf(stderr, "lanefire: %s\n", failure.message.c_str());
        return failure.status;
    }

    // ---- a game's play and its end

    int Play() {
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
        tape_.Finish(EndJson(*runtime_));
        Close();
        return signal ? 128 + signal : status;
    }

    // ---- a replay: the recording, its play and whether it ended as recorded

    int LoadRecording(Tape& tape, RecordedRun& run) {
        std::string error;
        if (!tape.Load(options_.replay, LANEFIRE_VERSION, &error)) {
            std::fprintf(stderr, "lanefire: --replay: %s\n", error.c_str());
            return 2;
        }
        if (!ReadRunJson(tape.runJson(), run, &error)) {
            std::fprintf(stderr, "lanefire: --replay: %s is damaged: %s\n", options_.replay.c_str(),
                         error.c_str());
            return 2;
        }
        return 0;
    }

    // The recorded run's options become this run's, but for how the replay is shown (headless
    // or in a window, full screen, a screenshot) and where the shipped data lies.
    void TakeRecordedOptions(const RecordedRun& run) {
        Options replay = run.options;
        replay.headless = options_.headless;
        replay.fullscreen = options_.fullscreen;
        replay.screenshot = options_.screenshot;
        replay.resourceDir = options_.resourceDir;
        replay.replay = options_.replay;
        options_ = replay;
    }

    // The host as the recorded run had it: its ads, its interface's size.
    HostOptions ReplayHostOptions(const RecordedRun& run) const {
        HostOptions host = HostOptionsFrom(options_);
        host.adsFinishByThemselves = run.options.headless;
        host.width = run.screenWidth;
        host.height = run.screenHeight;
        return host;
    }

    // The recording in place of the window's input, and the recorded window's offers and size.
    StartSteps ReplaySteps(const Tape& tape, const RecordedRun& run) {
        StartSteps steps;
        steps.playBack = &tape;
        steps.backendsAdded = [this, &run](GameHost& game) {
            // What the recorded window offered the settings, so that they lay out as they did.
            if (game.window()) return;
            game.runtime().input().SetKeyboardPresent(run.keyboard);
            replayScreen_.canSwitch = run.canFullScreen;
            replayScreen_.on = run.fullScreen;
            game.runtime().SetScreen(&replayScreen_);
        };
        steps.beforeFirstScene = [&run](GameHost& game) -> std::optional<StartFailure> {
            // The interface at its recorded size, as the recorded run's first scene found it.
            Runtime& rt = game.runtime();
            rt.graphics().SetScreenSize(run.screenWidth, run.screenHeight);
            if (auto* ui = rt.GetSubsystem<UiSystem>())
                ui->SetScreenSize({float(run.screenWidth), float(run.screenHeight)});
            return std::nullopt;
        };
        return steps;
    }

    int PlayBack(const Tape& tape) {
        host_->Run(std::nullopt);
        const int signal = *StopSignalFlag();
        int status = 0;
        if (!options_.screenshot.empty() && !signal) status = SaveScreenshot();
        PrintSummary();
        const std::size_t played = host_->replayer()->framesPlayed();
        if (signal || played < tape.frameCount()) {
            std::fprintf(stderr, "lanefire: replay stopped at frame %zu of %zu\n", played,
                         tape.frameCount());
        } else if (tape.endJson().empty()) {
            std::fprintf(stderr,
                         "lanefire: replay: the recording stops after frame %zu without its end "
                         "(the run did not end normally); it played to there\n",
                         tape.frameCount());
        } else if (std::string parted = CompareEnd(tape.endJson(), *runtime_); !parted.empty()) {
            std::fprintf(stderr, "lanefire: replay: the run PARTED from the recording: %s\n",
                         parted.c_str());
            status = 1;
        } else {
            std::fprintf(stderr,
                         "lanefire: replay: the run ended as recorded (%zu frames, the same "
                         "summary and bodies)\n",
                         tape.frameCount());
        }
        Close();
        return signal ? 128 + signal : status;
    }

    // ---- the folders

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

    // Wall-clock time, unlike the runtime's own: 600 headless frames are 10 s to the runtime,
    // however long they took here.
    double RealSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    // --record FILE, and a windowed run's own recording among the last three in the data
    // folder: the run's start (the store as the first scene will find it), then every frame.
    std::optional<StartFailure> StartRecording(Runtime& runtime) {
        std::string error;
        if (!options_.record.empty() && !tape_.AddFile(options_.record, &error))
            return StartFailure{StartFailure::Step::Program, 2, "--record: " + error};
        if (!options_.headless && !taken_) {
            const auto recent = NextRecentRecording(paths_.dataDir, &error);
            if (recent.empty() || !tape_.AddFile(recent.string(), &error)) {
                log_->Warning("this run is not recorded: " + error);
            } else {
                log_->Info("recording this run to " + recent.string());
                // The developer panel's KEEP RECORDING: a copy of it so far, kept for good.
                app_->SetRecordingKeeper([this, recent]() -> std::optional<std::string> {
                    tape_.Flush();
                    std::string why;
                    const auto kept = KeepCopy(recent, &why);
                    if (!kept) log_->Warning("the recording could not be kept: " + why);
                    return kept;
                });
            }
        }
        if (!tape_.writing()) return std::nullopt;
        MemoryPrefs store;
        prefs_->CopyTo(store);
        BeginRecording(runtime, tape_, options_, store);
        return std::nullopt;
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
#if LANEFIRE_HAS_WINDOW  // else there is never a window
        std::string error;
        if (!window_->SaveScreenshot(options_.screenshot, &error)) {
            std::fprintf(stderr, "lanefire: screenshot failed: %s\n", error.c_str());
            return 1;
        }
#endif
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
    // A headless replay's stand-in for the recorded window's full-screen switch.
    struct ReplayScreen final : Screen {
        bool canFullScreen() const override { return canSwitch; }
        bool fullScreen() const override { return on; }
        void SetFullScreen(bool full) override {
            if (!canSwitch) return;
            on = full;
            if (fullScreenChanged) fullScreenChanged(on);
        }
        bool canSwitch = false, on = false;
    } replayScreen_;
    std::unique_ptr<GameFiles> files_;
    bool taken_ = false;  // another game holds the data folder: this one writes nothing there
    std::unique_ptr<MemoryPrefs> replayPrefs_;
    std::unique_ptr<RecordingAnalytics> replayAnalytics_;
    TapeWriter tape_;  // the run's recording, when it has a file to go to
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
    // Tests whether a status is present, so the 0 after --help ends the program as well.
    if (auto status = lf::app::ParseOptions(argc, argv, options)) return *status;
    lf::app::Game game(options);
    return game.Run(argc > 0 ? argv[0] : "lanefire");
}

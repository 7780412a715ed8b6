/*
 * Brings a GameHost from bare services to its first scene, one step at a time, and stops at the
 * first step that fails. Failures of the shared steps return through Fail, which logs, fills the
 * caller's StartFailure and yields null. The host built so far is then destroyed on return, and
 * its destructor shuts the runtime down.
 */
#include "app/game_start.h"

#include "engine/window/window_system.h"
#include "platform/log.h"

namespace lf::app {

namespace {

std::unique_ptr<GameHost> Fail(const ProgramServices& services, StartFailure::Step step, int status,
                               std::string message, StartFailure* failure) {
    // A scene that is not there the runtime has logged already.
    if (step != StartFailure::Step::Scene) services.log->Error(message);
    // The message is moved only here, after the log has read it; callers may pass a null
    // `failure`.
    if (failure) *failure = {step, status, std::move(message)};
    return nullptr;
}

}  // namespace

std::unique_ptr<GameHost> StartGame(const ProgramServices& services, const Options& options,
                                    const HostOptions& host, const WindowOptions& window,
                                    const StartSteps& steps, StartFailure* failure) {
    using Step = StartFailure::Step;
    RuntimeServices runtime;
    runtime.log = services.log;
    runtime.random = services.random;
    runtime.prefs = services.prefs;
    runtime.files = services.files;
    runtime.analytics = services.analytics;
    runtime.app = services.app;
    runtime.resourceDir = services.resourceDir;
    runtime.headless = host.headless;
    auto game = std::make_unique<GameHost>(runtime, host);
    // A wrong option stops the run before a window opens.
    if (!game->optionError().empty())
        return Fail(services, Step::Options, 2, game->optionError(), failure);

    // AddBackends creates the replayer only if a tape is already set, so a later call would leave
    // the window's input in charge.
    if (steps.playBack) game->PlayBack(*steps.playBack);
    std::string error;
    if (!game->AddBackends(&window, services.app, &error))
        return Fail(services, Step::Window, 1, "no window (" + error + ")", failure);
    if (steps.backendsAdded) steps.backendsAdded(*game);
    if (!game->RegisterGame(&error)) return Fail(services, Step::Data, 2, error, failure);
    // The range check counts the level rows RegisterGame loads: with 10 rows, 0 to 10 pass and 11
    // stops the start.
    if (options.level && !game->StoreLevel(*options.level, &error))
        return Fail(services, Step::Level, 2, error, failure);

    if (steps.beforeFirstScene) {
        // The hook's failure bypasses Fail, so its own step and status reach the caller unchanged.
        if (std::optional<StartFailure> stop = steps.beforeFirstScene(*game)) {
            services.log->Error(stop->message);
            if (failure) *failure = std::move(*stop);
            return nullptr;
        }
    }
    Runtime& rt = game->runtime();
    const bool started = options.scene.empty() ? rt.StartScene(0) : rt.StartScene(options.scene);
    if (!started)
        return Fail(services, Step::Scene, 2, "there is no scene named \"" + options.scene + "\"",
                    failure);
    return game;
}

}  // namespace lf::app

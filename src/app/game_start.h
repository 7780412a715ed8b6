#pragma once
// The start every program of the game shares, the desktop's (main.cpp, for a game and for a
// replay) and the browser's (web_main.cpp): the services it made, put together into a host, in
// the order the game needs them: the host and its texts, the backends (a window unless the run
// is headless), the game's data and content, the level asked for, then the first scene. Each
// program makes the services its platform has (a log file or the console, the store on disk
// or in the browser's storage) and adds its own steps between these (StartSteps).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/game_host.h"
#include "app/options.h"

namespace lf {
class Analytics;
class GameFiles;
class Log;
class Prefs;
class Random;
class Tape;
struct WindowOptions;
}  // namespace lf

namespace lf::app {

// What a program made for the game to play on; each must outlive the host.
struct ProgramServices {
    Log* log = nullptr;
    Random* random = nullptr;
    Prefs* prefs = nullptr;
    GameFiles* files = nullptr;  // none: the game keeps its files in memory
    Analytics* analytics = nullptr;
    App* app = nullptr;
    std::string resourceDir;  // the shipped data
};

// Why a start stopped, and the program's exit status for it.
struct StartFailure {
    enum class Step { Options, Window, Data, Level, Scene, Program };
    Step step = Step::Program;
    int status = 2;       // 1: no window could be opened; 2: what was asked for cannot be had
    std::string message;  // what is wrong, in a line ("there is no scene named \"x\"")
};

// A program's own steps between the shared ones.
struct StartSteps {
    // A recording to play back in place of the window's input (it must outlive the host).
    const Tape* playBack = nullptr;
    // After the backends, before the game's data: the page's reporter, a replay's screen.
    std::function<void(GameHost&)> backendsAdded;
    // After the game's data and the level, before the first scene: the desktop's recording, a
    // replay's interface size. A failure stops the start.
    std::function<std::optional<StartFailure>(GameHost&)> beforeFirstScene;
};

// Builds the host on the services and starts the first scene of the options' (--scene, else
// the first); `host` holds the options the run plays with (HostOptionsFrom(options) and the
// program's own), `window` the window to open unless the run is headless. Returns the host,
// ready for Run, or null with *failure set (and logged).
std::unique_ptr<GameHost> StartGame(const ProgramServices& services, const Options& options,
                                    const HostOptions& host, const WindowOptions& window,
                                    const StartSteps& steps, StartFailure* failure);

}  // namespace lf::app

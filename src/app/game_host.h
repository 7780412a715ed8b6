#pragma once
// Puts a runtime together with its backends and the game's data and content, and runs its
// frames. The program uses it for windowed and headless runs; every test, scenario, benchmark
// and bot run that needs more than a bare runtime is built on it too, headless with in-memory
// services (tests/support/headless_game.h), so what is tested is what ships.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/services/simulated_ads.h"
#include "game/ads/ads_manager.h"

namespace lf {
class InputReplayer;
class Tape;
class Catalogue;
class WindowSystem;
struct WindowOptions;
}  // namespace lf

namespace lf::app {

class FrameTiming;

struct HostOptions {
    bool headless = true;
    bool autoplay = false;
    int width = 540;  // headless interface size in pixels
    int height = 960;
    int safeTop = 0;
    int safeBottom = 0;
    // Windowed runs only (a headless run never opens one); false: sources run on the clock
    // alone (tests, benchmarks).
    bool audioDevice = true;
    // The simulated ad services: fill, latency, failures, lengths. Headless runs let ads end
    // by themselves; the placements are the game's own.
    AdSettings ads;
    std::uint64_t adSeed = 1;
    bool developer = false;      // the garage's developer panel
    std::optional<int> quality;  // stored as the player's quality level before the first scene
    bool fullScreen = false;     // --fullscreen: stored as the player's choice too
    Market market = Market::GooglePlay;  // the store this build stands for
    bool consent = true;                 // the bot's answer to the privacy question
    // Whether ads end by themselves, watched to the end; by default when the run is headless
    // (a replay: when the recorded run was).
    std::optional<bool> adsFinishByThemselves;
    // The language to play in (--lang: a code such as "de"); empty: the player's stored
    // choice, else the first of systemLanguages that the game speaks, else English.
    std::string language;
    std::vector<std::string> systemLanguages;  // most wanted first (locale names, tags)
};

class GameHost {
  public:
    // Builds the runtime on the given services (which must outlive the host) and reads the
    // catalogue of player texts from the resource folder's locale/.
    GameHost(const RuntimeServices& services, const HostOptions& options);
    ~GameHost();

    // Plays a recording back (before AddBackends): its input in place of the window's, its
    // interface size, and its frames with their recorded deltas. The tape must outlive the host.
    void PlayBack(const Tape& tape) { playBack_ = &tape; }
    InputReplayer* replayer() { return replayer_; }
    // What is wrong with the options, found while building (a language the game does not
    // speak); empty when nothing is. The program stops with it before opening a window.
    const std::string& optionError() const { return optionError_; }

    // Adds physics, graphics (a window when `window` is given and the run is not headless),
    // the interface and audio. The window opens full screen when asked or when the player
    // chose it last time. Returns false and sets *error when no window could be opened.
    bool AddBackends(const WindowOptions* window, App* app, std::string* error);
    // Registers the tuning data and the content and applies the player's stored settings
    // (after storing the quality level asked for, if any).
    // False (with *error) on a broken data file.
    bool RegisterGame(std::string* error);
    // --level: stores the level to play, as choosing it would (the level scene then plays it;
    // the row count is FREE RIDE). False (with *error) for a level out of range. After
    // RegisterGame.
    bool StoreLevel(int level, std::string* error);

    // Every headless frame lasts this long, whatever the machine, so a seed replays its run.
    static constexpr double kHeadlessFrame = 1.0 / 60.0;
    // Runs the game until it quits or `frames` have run (none or 0: no limit). Headless: frames
    // of kHeadlessFrame as fast as the machine allows. In the window: at the display's pace, or
    // in frames of kHeadlessFrame when a count is given, so that screenshots come out the same.
    // A recording played back runs its frames, each of its recorded length.
    // `finished` is called after the last frame. In a browser the page drives the frames: Run
    // returns at once and `finished` is called later.
    void Run(std::optional<std::uint64_t> frames, std::function<void()> finished = {});

    Runtime& runtime() { return *runtime_; }
    WindowSystem* window() { return window_; }
    // What the frames so far cost (null before AddBackends).
    FrameTiming* timing() { return timing_; }

    Catalogue& catalogue() { return *catalogue_; }

  private:
    void ChooseLanguage();
    void RunInWindow(std::optional<std::uint64_t> frames, std::function<void()> done);
    void RunHeadless(std::uint64_t limit);

    HostOptions options_;
    std::unique_ptr<Catalogue> catalogue_;  // outlives the runtime, which hands it out
    std::unique_ptr<Runtime> runtime_;
    std::string optionError_;
    WindowSystem* window_ = nullptr;
    FrameTiming* timing_ = nullptr;
    const Tape* playBack_ = nullptr;
    InputReplayer* replayer_ = nullptr;
};

}  // namespace lf::app

#pragma once
// The headless harness of game tests, scenarios, benchmarks and bot runs: the program's own
// GameHost (physics, headless graphics, the interface, audio whose sources run on the engine
// clock without a device, the bot when asked) on in-memory services. The shipped tuning data and
// content are registered unless the caller registers its own. Frames last 1/60 s, as in a
// headless run of the program.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "engine/core/runtime.h"
#include "engine/replay/input_replayer.h"
#include "support/memory_services.h"

namespace lf::test {

struct HeadlessOptions {
    bool autoplay = false;               // the built-in bot plays
    bool consent = true;                 // the bot's answer to the privacy question
    Market market = Market::GooglePlay;  // the store the build stands for
    bool game = true;                    // registers data/BanditParams.json and the game's content
    LogLevel logLevel = LogLevel::Debug;
    Analytics* analytics =
        nullptr;  // in place of the recorder (a run measured as the program runs)
    const Tape* playBack = nullptr;  // a recording to play back (its input and frame lengths)
    std::string language;            // as --lang
    std::vector<std::string> systemLanguages;  // as the system's locale would give them
};

template <class RandomSource = XoshiroRandom>
class HeadlessGame : public MemoryServices<RandomSource> {
  public:
    // Throws std::runtime_error when the backends or the shipped data cannot be set up, so a
    // test fails (and a benchmark stops) with the reason.
    explicit HeadlessGame(std::uint64_t seed = 1, const HeadlessOptions& options = {})
        : MemoryServices<RandomSource>(seed, options.logLevel) {
        app::HostOptions host;
        host.headless = true;
        host.autoplay = options.autoplay;
        host.consent = options.consent;
        host.market = options.market;
        host.audioDevice = false;
        host.language = options.language;
        host.systemLanguages = options.systemLanguages;
        RuntimeServices services = this->Services();
        if (options.analytics) services.analytics = options.analytics;
        host_ = std::make_unique<app::GameHost>(services, host);
        if (options.playBack) host_->PlayBack(*options.playBack);
        std::string error;
        if (!host_->AddBackends(nullptr, &this->app, &error))
            throw std::runtime_error("headless backends: " + error);
        if (options.game && !host_->RegisterGame(&error))
            throw std::runtime_error("shipped data: " + error);
    }

    Runtime& rt() { return host_->runtime(); }
    Engine& engine() { return host_->runtime(); }
    app::GameHost& host() { return *host_; }

    // Every line logged at error level, whatever it says (a whole run should have none).
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& line : this->log.lines())
            if (line.level >= LogLevel::Error) out.push_back(line.text);
        return out;
    }

    // Frames of 1/60 s (a recording's own lengths while one plays back), all of them even
    // after the game asked to quit (a test may look at what follows); GameHost::Run stops
    // there as the program does.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            rt().Tick(host_->replayer() ? host_->replayer()->NextDelta()
                                        : app::GameHost::kHeadlessFrame);
    }

  private:
    std::unique_ptr<app::GameHost> host_;  // destroyed before the services it runs on
};

}  // namespace lf::test

#pragma once
// App services: links, the package identifier, quitting, graphics quality levels.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lf {

class App {
  public:
    virtual ~App() = default;
    // Opens an http or https address in the system's browser; anything else is refused
    // and logged. Returns whether the address was accepted.
    virtual bool OpenURL(std::string_view url) = 0;
    virtual std::string_view identifier() const = 0;  // "org.lanefire.game"
    virtual void Quit() = 0;
    virtual bool quitRequested() const = 0;

    // Quality levels "Low", "Medium", "High", by index.
    virtual std::span<const std::string> qualityNames() const = 0;
    virtual int qualityLevel() const = 0;
    // Out-of-range indices are clamped. applyExpensiveChanges allows costly switches
    // (for instance multisampling) to happen now rather than at the next restart.
    virtual void SetQualityLevel(int index, bool applyExpensiveChanges) = 0;

    // Keeps a copy of this run's recording so far (a windowed game records every run) under a
    // name of its own in the data folder, which no later run replaces. Returns the copy's
    // path, or nothing when the run is not being recorded.
    virtual std::optional<std::string> KeepRecording() { return std::nullopt; }
};

}  // namespace lf

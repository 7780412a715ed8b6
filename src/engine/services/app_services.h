#pragma once
// App services: links, the package identifier, quitting and the graphics quality levels.

#include <sys/types.h>

#include <array>
#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app.h"
#include "platform/log.h"

namespace lf {

// Whether an address may be handed to the browser: http:// or https:// (any letter case), a
// host name, IPv4 or bracketed IPv6 host, an optional numeric port, and a path, query and
// fragment made only of the characters addresses allow (no spaces, control characters,
// quotes, backslashes or non-ASCII bytes; percent escapes well formed). User names before
// the host are refused too: "http://trusted@elsewhere" is a classic disguise.
bool IsWebAddress(std::string_view url);

class AppServices : public App {
  public:
    enum class UrlMode {
        Open,    // start the system's opener (xdg-open) for accepted addresses
        Record,  // headless runs and tests: only remember accepted addresses
    };
    // Hears the new level index and whether expensive changes may be applied now.
    using QualityListener = std::function<void(int level, bool applyExpensiveChanges)>;

    AppServices(Log& log, UrlMode mode, int initialQuality = 2);
    ~AppServices() override;
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    bool OpenURL(std::string_view url) override;
    std::string_view identifier() const override { return "org.lanefire.game"; }
    void Quit() override { quitRequested_ = true; }
    bool quitRequested() const override { return quitRequested_ || (quitFlag_ && *quitFlag_ != 0); }
    // A quit asked for from outside the game: a signal handler sets the flag, and the frame
    // loops, which ask quitRequested() every frame, stop at the next one.
    void QuitWhenSet(const volatile std::sig_atomic_t* flag) { quitFlag_ = flag; }

    std::span<const std::string> qualityNames() const override;
    int qualityLevel() const override { return quality_; }
    // Every call tells the listeners, even when the level stays, so a caller can ask for
    // the expensive changes of the current level.
    void SetQualityLevel(int index, bool applyExpensiveChanges) override;

    // Returns an id for RemoveQualityListener.
    int AddQualityListener(QualityListener listener);
    void RemoveQualityListener(int id);

    // What KeepRecording does: the program's recorder keeps its file (none: no recording).
    void SetRecordingKeeper(std::function<std::optional<std::string>()> keeper) {
        recordingKeeper_ = std::move(keeper);
    }
    std::optional<std::string> KeepRecording() override {
        return recordingKeeper_ ? recordingKeeper_() : std::nullopt;
    }

    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // Collects opener processes that have finished, without waiting; also done on each
    // OpenURL and at destruction.
    void ReapChildren();
    std::size_t runningOpeners() const { return children_.size(); }

  private:
    bool StartOpener(const std::string& url);

    Log& log_;
    UrlMode mode_;
    int quality_;
    bool quitRequested_ = false;
    const volatile std::sig_atomic_t* quitFlag_ = nullptr;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, QualityListener>> listeners_;
    std::vector<std::string> openedUrls_;
    std::vector<pid_t> children_;
    std::function<std::optional<std::string>()> recordingKeeper_;
};

}  // namespace lf

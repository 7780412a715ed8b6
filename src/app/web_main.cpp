// lanefire in a browser: the same game as the desktop program, on the browser's services. The
// page passes its query as the command line ("?autoplay&seed=7&frames=600" reads as
// "--autoplay --seed=7 --frames=600"), limited to what a link may ask for (FilterPageQuery): a
// player's choices, and a bot demo that plays on a store in memory. Progress and settings live
// in the browser's local storage, which one tab of the page at a time keeps: a second tab reads
// it and plays without saving, and says so. Links open in a new tab, the log goes to the
// console. The page drives the frames, so main returns once the game has started and the game
// lives on in static storage.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/build_version.h"
#include "app/game_host.h"
#include "app/game_start.h"
#include "app/options.h"
#include "app/summary.h"
#include "app/web_page.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/storage_prefs.h"
#include "engine/services/analytics.h"
#include "engine/services/app_services.h"
#include "engine/services/console_log.h"
#include "engine/services/random.h"
#include "engine/window/window_system.h"
#include "game/core/saved_keys.h"
#include "platform/scene.h"

namespace lf::app {
namespace {

// clang-format off
// The browser's languages, most wanted first ("de-DE,de,en"), from navigator.languages.
EM_JS(char*, lf_browser_languages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                   : [navigator.language || ""];
    var joined = list.join(',');
    var size = lengthBytesUTF8(joined) + 1;
    var out = _malloc(size);
    stringToUTF8(joined, out, size);
    return out;
});
// clang-format on

std::vector<std::string> BrowserLanguages() {
    std::vector<std::string> out;
    char* joined = lf_browser_languages();
    std::string_view rest(joined ? joined : "");
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (comma != 0) out.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    std::free(joined);
    return out;
}

// The shipped data files are packed at this path of the page's file system.
constexpr const char* kResourceDir = "/data";
// The analytics sink's file lives in the page's memory only.
constexpr const char* kDataDir = "/lanefire";
// What a mid-range phone draws at 60 frames a second: "Medium" (full resolution, light
// anti-aliasing, no shadows). A first visit starts there; the settings screen stores the
// player's own choice under the same key.
constexpr int kDefaultQuality = 1;

// clang-format off
// Whether another tab of the page holds the saved game (the page asks the browser's locks
// before the game starts).
EM_JS(int, lf_page_store_taken, (), {
    return window.lanefireStoreTaken ? 1 : 0;
});
// clang-format on

class WebGame {
  public:
    WebGame(const Options& options, const PageQuery& query) : options_(options), query_(query) {}

    // Returns 0 once the frames have started, or the status of a failed start.
    int Start() {
        MakeServices();
        HostOptions host = HostOptionsFrom(options_);
        host.headless = false;  // the page always has its canvas
        host.systemLanguages = BrowserLanguages();
        StartSteps steps;
        steps.backendsAdded = [](GameHost& game) { PageReporter::Install(game.runtime()); };
        StartFailure failure;
        host_ = StartGame(Services(), options_, host, WindowOptions{}, steps, &failure);
        if (!host_) {
            PageReporter::ShowError(failure.message);
            return failure.status;
        }
        // A run of a set number of frames ends with its summary, as a headless run does.
        host_->Run(options_.frames, [this] {
            if (options_.frames)
                PageReporter::PublishSummary(SummaryLine(host_->runtime(), RealSeconds()));
        });
        return 0;
    }

  private:
    void MakeServices() {
        log_ = std::make_unique<ConsoleLog>();
        log_->Info(std::string("lanefire ") + BuildVersion() + " in the browser");
        for (const std::string& name : query_.ignored)
            log_->Warning("the page's address asks for \"" + name +
                          "\", which a page does not take; ignored");
        random_ = std::make_unique<XoshiroRandom>(options_.seed);
        prefs_ = OpenStore();
        if (!prefs_->HasKey(SavedKeys::Quality))
            prefs_->SetInt(SavedKeys::Quality, kDefaultQuality);
        app_ = std::make_unique<AppServices>(*log_, AppServices::UrlMode::Open, kDefaultQuality);
        start_ = emscripten_get_now();
        analytics_ = std::make_unique<FileAnalytics>(
            kDataDir, [this] { return RealSeconds(); }, *log_);
    }

    ProgramServices Services() {
        ProgramServices services;
        services.log = log_.get();
        services.random = random_.get();
        services.prefs = prefs_.get();
        services.analytics = analytics_.get();
        services.app = app_.get();
        services.resourceDir = kResourceDir;
        return services;
    }

    double RealSeconds() const { return (emscripten_get_now() - start_) / 1000.0; }

    // A bot demo on a store of its own, in memory; the player's game in the browser's storage,
    // read only when another tab keeps it.
    std::unique_ptr<Prefs> OpenStore() {
        if (query_.demo) {
            log_->Info("a demo: it plays on a store in memory and leaves the saved game as it is");
            return std::make_unique<MemoryPrefs>();
        }
        const bool taken = lf_page_store_taken() != 0;
        if (taken)
            log_->Warning(
                "another tab of the page keeps the saved game; this one plays without "
                "saving");
        return std::make_unique<StoragePrefs>(
            OpenBrowserStorage(), *log_, "lanefire/",
            taken ? StoragePrefs::Access::ReadOnly : StoragePrefs::Access::ReadWrite);
    }

    Options options_;
    PageQuery query_;
    std::unique_ptr<ConsoleLog> log_;
    std::unique_ptr<XoshiroRandom> random_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<FileAnalytics> analytics_;
    std::unique_ptr<GameHost> host_;
    double start_ = 0;
};

}  // namespace
}  // namespace lf::app

int main(int argc, char** argv) {
    static lf::app::Options options;
    std::vector<std::string> query(argv + (argc > 0 ? 1 : 0), argv + argc);
    static const lf::app::PageQuery page = lf::app::FilterPageQuery(query);
    std::vector<std::string> words = page.arguments;
    words.insert(words.begin(), argc > 0 ? argv[0] : "lanefire");
    std::vector<char*> passed;
    for (std::string& w : words) passed.push_back(w.data());
    const int count = static_cast<int>(passed.size());
    if (auto status = lf::app::ParseOptions(count, passed.data(), options)) {
        if (*status != 0) lf::app::PageReporter::ShowError("the page's query is not understood");
        return *status;
    }
    options.developer = false;  // never on a page, whatever reached the options
    static lf::app::WebGame game(options, page);
    return game.Start();
}

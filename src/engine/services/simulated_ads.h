#pragma once
// Our own stand-ins for the two ad services, with the operations, callbacks and events the
// game expects of them. Requests are answered after a settable latency, a settable share of
// loads finds an ad (fill) and a settable share of operations fails with an error; a shown ad
// runs for its length and is then closed by the player (or by itself in headless runs).
//
// The simulation keeps no clock of its own: the frame loop advances it by the real time of
// each frame and then delivers the callbacks that fell due, between frames. Calls into a
// service never call back before they return. Every request and every callback is written to
// the log, counted, and kept in records() (the latest kKeptRecords of them), so tests can see
// what reached which service. Once its queues have grown to their busiest, a run of any length
// allocates nothing more: callbacks are plain records, not closures, and ids are kept once.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/random.h"
#include "platform/ads.h"
#include "platform/fixed_text.h"
#include "platform/log.h"

namespace lf {

enum class AdKind { Interstitial, Rewarded };
enum class AdService { Vendor, SecondNetwork };

std::string_view NameOf(AdKind kind);        // "interstitial", "rewarded"
std::string_view NameOf(AdService service);  // "vendor", "second"

struct AdSettings {
    double fill = 1.0;               // share of load and cache requests that find an ad
    double latency = 0.5;            // seconds of real time from a request to its answer
    double fail = 0.0;               // share of initialisations, loads, caches and shows that fail
    double interstitialSeconds = 5;  // an interstitial can be closed after this long
    double rewardedSeconds = 15;     // a rewarded video's length
    // Headless runs: an ad ends by itself after its length, watched to the end.
    bool finishByThemselves = false;
    // The vendor's placements and what each shows; a placement not listed fails to load.
    std::vector<std::pair<std::string, AdKind>> vendorPlacements;
    int secondNetworkReward = 1;  // the amount a completed rewarded video reports
};

// Reads "fill=0.8,latency=1.5,fail=0.1" (any of the keys fill, latency, fail, interstitial,
// rewarded, in any order) into out. Returns what is wrong, or nothing. Shares lie in [0, 1],
// seconds in [0, 600]; out is left as it was on an error.
std::optional<std::string> ParseAdSettings(std::string_view text, AdSettings& out);

// One line of what happened: a request to a service or a callback from it.
struct AdRecord {
    double time = 0;  // real seconds of the simulation's clock
    AdService service = AdService::Vendor;
    std::string_view event;  // the operation or callback name ("Load", "OnVendorAdLoaded")
    FixedText<63> detail;    // its arguments (cut if longer)
};

// The ad on screen, for the frame loop and the overlay.
struct ShownAd {
    AdService service = AdService::Vendor;
    AdKind kind = AdKind::Interstitial;
    std::string_view placement;  // vendor placement id, or second-network location
    double length = 0;           // seconds until it can be closed (watched to the end)
    double elapsed = 0;          // seconds it has been on screen
    int serial = 0;              // counts the ads put on screen, from 1
    // Frame times add up with rounding: a microsecond short counts as the end.
    bool over() const { return elapsed >= length - 1e-6; }
    double left() const { return over() ? 0 : length - elapsed; }
};

class AdSimulation {
  public:
    AdSimulation(AdSettings settings, Log& log, std::uint64_t seed);
    ~AdSimulation();
    AdSimulation(const AdSimulation&) = delete;
    AdSimulation& operator=(const AdSimulation&) = delete;

    VendorAds& vendor();
    SecondNetwork& network();

    // Changes the shares, the latency and the lengths from now on (tests script them).
    void SetSettings(const AdSettings& settings);
    const AdSettings& settings() const { return settings_; }

    // Moves the clock on by a frame's real time: answers the requests that fall due and, when
    // ads finish by themselves, ends an ad that has run its length.
    void Advance(double realSeconds);
    // Hands every callback that is due to its listener. Callbacks raised meanwhile wait for
    // the next delivery.
    void Deliver();
    bool hasPendingCallbacks() const { return !callbacks_.empty(); }

    // The ad on screen, or null.
    const ShownAd* shown() const { return shown_ ? &*shown_ : nullptr; }
    // The player closes the ad. Only once it has run its length (a rewarded video counts as
    // watched); false before that.
    bool Close();
    // The player skips a rewarded video before its end: it pays nothing. False when no
    // rewarded video is on screen or it has already ended (then Close it).
    bool Skip();
    // The player taps the ad itself.
    void Click();

    // The latest records, oldest first: at most kKeptRecords (when full, the older half goes).
    const std::vector<AdRecord>& records() const { return records_; }
    static constexpr std::size_t kKeptRecords = 1024;
    // Records of one service whose event is `event`, over the whole run.
    int Count(AdService service, std::string_view event) const;
    // Ads that have been put on screen, by service and kind.
    int shownCount(AdService service, AdKind kind) const;
    double now() const { return now_; }

  private:
    class Vendor;
    class Network;
    friend class Vendor;
    friend class Network;

    // What a request does when its answer falls due.
    enum class Pending : std::uint8_t { VendorStart, VendorLoad, NetworkStart, NetworkCache };
    // A request answered later; the listener it answers is cleared when forgotten.
    struct Timed {
        double due;
        VendorAdsListener* listener;
        Pending what;
        int id;    // the placement or location (an index of ids_)
        int kind;  // the cached kind (0 interstitial, 1 rewarded)
        bool fails;
        bool filled;
    };
    // The callbacks of both services.
    enum class Call : std::uint8_t {
        InitComplete,
        InitFailed,
        AdLoaded,
        AdFailedToLoad,
        ShowFailure,
        ShowStart,
        ShowClick,
        ShowComplete,
        NetworkStarted,
        CompleteRewarded,
        DismissRewarded,
        CloseInterstitial,
        DismissInterstitial
    };
    struct Callback {
        Call call;
        VendorAdsListener* target;  // vendor callbacks: the listener it goes to
        int id = -1;                // the placement or location, or -1
        int code = 0;               // the error or completion, as its enum's value
        int reward = 0;
        const char* message = "";  // the error's message, static text
    };
    struct Tally {
        AdService service;
        std::string_view event;
        int count;
    };

    // `event` is static text: the records keep a view of it.
    void Record(AdService service, std::string_view event, std::string_view detail);
    void Record(const Callback& c);
    AdRecord& Begin(AdService service, std::string_view event);
    void LogLine(const AdRecord& record);
    void After(double seconds, Timed t);
    void Answer(const Timed& t);
    void QueueVendor(VendorAdsListener* target, Callback c);
    void QueueNetwork(Callback c);
    void DeliverToVendor(const Callback& c);
    static bool IsVendor(Call call) { return call < Call::NetworkStarted; }
    bool Chance(double share);
    // The id's index in ids_, kept there from its first use on.
    int Id(std::string_view id);
    std::string_view IdText(int id) const;
    void PutOnScreen(AdService service, AdKind kind, int id, VendorAdsListener* listener);
    void EndShow(bool watched, bool skipped);
    void ForgetVendorListener(VendorAdsListener* listener);

    AdSettings settings_;
    Log& log_;
    XoshiroRandom random_;
    double now_ = 0;
    std::vector<Timed> timed_;
    std::vector<Callback> callbacks_;
    std::vector<Callback> delivering_;  // the batch being delivered, kept for its storage
    std::vector<SecondNetworkListener*> subscribers_;
    std::vector<SecondNetworkListener*> hearing_;  // the subscribers of the event being raised
    std::deque<std::string> ids_;  // a deque: views of its strings stay valid as it grows
    std::optional<ShownAd> shown_;
    int shownId_ = -1;  // the id of the ad on screen
    VendorAdsListener* showListener_ = nullptr;
    std::vector<AdRecord> records_;
    std::vector<Tally> tallies_;
    int shownCounts_[2][2] = {};
    int serial_ = 0;
    std::unique_ptr<Vendor> vendor_;
    std::unique_ptr<Network> network_;
};

}  // namespace lf

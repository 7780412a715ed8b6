#pragma once
// Our own stand-ins for the two ad services, with the operations, callbacks and events the
// game expects of them. Requests are answered after a settable latency, a settable share of
// loads finds an ad (fill) and a settable share of operations fails with an error; a shown ad
// runs for its length and is then closed by the player (or by itself in headless runs).
//
// The simulation keeps no clock of its own: the frame loop advances it by the real time of
// each frame and then delivers the callbacks that fell due, between frames. Calls into a
// service never call back before they return. Every request and every callback is written to
// the log and kept in records(), so tests can see what reached which service.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/random.h"
#include "platform/ads.h"
#include "platform/log.h"

namespace lf {

enum class AdKind { Interstitial, Rewarded };
enum class AdService { Vendor, SecondNetwork };

std::string_view NameOf(AdKind kind);     // "interstitial", "rewarded"
std::string_view NameOf(AdService service);  // "vendor", "second"

struct AdSettings {
    double fill = 1.0;     // share of load and cache requests that find an ad
    double latency = 0.5;  // seconds of real time from a request to its answer
    double fail = 0.0;     // share of initialisations, loads, caches and shows that fail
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
    double time = 0;    // real seconds of the simulation's clock
    AdService service;
    std::string event;   // the operation or callback name ("Load", "OnVendorAdLoaded")
    std::string detail;  // its arguments
};

// The ad on screen, for the frame loop and the overlay.
struct ShownAd {
    AdService service = AdService::Vendor;
    AdKind kind = AdKind::Interstitial;
    std::string placement;  // vendor placement id, or second-network location
    double length = 0;      // seconds until it can be closed (watched to the end)
    double elapsed = 0;     // seconds it has been on screen
    int serial = 0;         // counts the ads put on screen, from 1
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

    const std::vector<AdRecord>& records() const { return records_; }
    // Records of one service whose event is `event`.
    int Count(AdService service, std::string_view event) const;
    // Ads that have been put on screen, by service and kind.
    int shownCount(AdService service, AdKind kind) const;
    double now() const { return now_; }

  private:
    class Vendor;
    class Network;
    friend class Vendor;
    friend class Network;

    // A request answered later; the listener it answers is cleared when forgotten.
    struct Timed {
        double due;
        VendorAdsListener* listener;
        std::function<void(VendorAdsListener*)> action;
    };
    struct Callback {
        AdService service;
        VendorAdsListener* vendorTarget;  // vendor callbacks: the listener it goes to
        std::function<void(VendorAdsListener&)> vendorCall;
        std::function<void(SecondNetworkListener&)> networkCall;
        std::string event;
        std::string detail;
    };

    void Record(AdService service, std::string_view event, std::string_view detail);
    void After(double seconds, VendorAdsListener* listener,
               std::function<void(VendorAdsListener*)> action);
    void QueueVendor(VendorAdsListener* target, std::string event, std::string detail,
                     std::function<void(VendorAdsListener&)> call);
    void QueueNetwork(std::string event, std::string detail,
                      std::function<void(SecondNetworkListener&)> call);
    bool Chance(double share);
    void PutOnScreen(AdService service, AdKind kind, std::string placement,
                     VendorAdsListener* listener);
    void EndShow(bool watched, bool skipped);
    void ForgetVendorListener(VendorAdsListener* listener);

    AdSettings settings_;
    Log& log_;
    XoshiroRandom random_;
    double now_ = 0;
    std::vector<Timed> timed_;
    std::vector<Callback> callbacks_;
    std::vector<SecondNetworkListener*> subscribers_;
    std::optional<ShownAd> shown_;
    VendorAdsListener* showListener_ = nullptr;
    std::vector<AdRecord> records_;
    int shownCounts_[2][2] = {};
    int serial_ = 0;
    std::unique_ptr<Vendor> vendor_;
    std::unique_ptr<Network> network_;
};

}  // namespace lf

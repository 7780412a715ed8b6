/*
 * Simulates two ad services on its own clock, so that code written against their interfaces can
 * meet chosen delays, failures and missing ads. A request is recorded and usually put on a timed
 * list; Advance moves the clock, lets due requests change the services' state and queues
 * callbacks. Deliver then hands these to the listeners, which are not called from inside a
 * request. Both services share the clock, the random source and one screen, so an ad of either
 * keeps the other's from showing. Vendor callbacks go to the listener given with the request,
 * second network events to the subscribers.
 */
#include "engine/services/simulated_ads.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lf {

std::string_view NameOf(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}
std::string_view NameOf(AdService service) {
    return service == AdService::Vendor ? "vendor" : "second";
}

// ============================================================================ settings

namespace {

// The text counts only when from_chars uses up all of it, so "1.5s" and an empty value give
// nothing. from_chars also reads "inf" and "nan", which is why finiteness is tested too.
std::optional<double> ParseNumber(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

// Reads a comma-separated list over the values already in out; the result is empty on success and
// the error message on failure. Names must match exactly, with no blanks trimmed, and a key given
// twice keeps its last value.
std::optional<std::string> ParseAdSettings(std::string_view text, AdSettings& out) {
    struct Key {
        std::string_view name;
        double AdSettings::*field;
        double max;
    };
    // The member pointers let one loop fill whichever setting a name selects. The maximum also
    // picks the error text below: 1 marks a share, and another value is reported as 600 seconds,
    // so a new limit needs that wording changed as well.
    static constexpr Key kKeys[] = {
        {"fill", &AdSettings::fill, 1},
        {"latency", &AdSettings::latency, 600},
        {"fail", &AdSettings::fail, 1},
        {"interstitial", &AdSettings::interstitialSeconds, 600},
        {"rewarded", &AdSettings::rewardedSeconds, 600},
    };
    // Work goes into a copy, so a mistake in a later item leaves out as it was. Settings that have
    // no key here keep the caller's values.
    AdSettings parsed = out;
    std::size_t start = 0;
    // In "fill=0.5,latency=2" the comma at 8 ends the first item and start becomes 9; the second
    // item has no comma and ends the loop. The test is <= so that empty text, or the empty item
    // after a trailing comma, is still looked at and refused for its missing '='.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string_view item =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        std::size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            return "expected KEY=VALUE, for instance fill=0.8,latency=1.5,fail=0.1; got " +
                   Quoted(item);
        std::string_view name = item.substr(0, eq);
        auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                [&](const Key& k) { return k.name == name; });
        if (key == std::end(kKeys))
            return "unknown key " + Quoted(name) +
                   " (known: fill, latency, fail, interstitial, rewarded)";
        std::optional<double> value = ParseNumber(item.substr(eq + 1));
        if (!value || *value < 0 || *value > key->max)
            return std::string(name) + " must be a number from 0 to " +
                   (key->max == 1 ? std::string("1") : std::string("600 seconds")) + "; got " +
                   Quoted(item.substr(eq + 1));
        parsed.*(key->field) = *value;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    out = parsed;
    return std::nullopt;
}

// ============================================================================ vendor service

class AdSimulation::Vendor final : public VendorAds {
  public:
    explicit Vendor(AdSimulation& sim) : sim_(sim) {}

    void SetMetaData(const VendorMetaData& metaData) override {
        FixedText<63> detail(metaData.category);
        for (const auto& [key, value] : metaData.entries)
            detail.Append(' ').Append(key).Append('=').Append(value);
        sim_.Record(AdService::Vendor, "SetMetaData", detail);
        metaData_.push_back(metaData);
    }

    // Starts the service through a timed entry that ends in Started. Whether it will fail is drawn
    // now, so a later change of settings does not alter a start under way.
    void Initialize(std::string_view gameId, bool testMode, VendorAdsListener* listener) override {
        FixedText<63> detail(gameId);
        detail.Append(testMode ? " test" : " live");
        sim_.Record(AdService::Vendor, "Initialize", detail);
        // A repeated call, even with another listener, is recorded but gets no callback of its
        // own.
        if (initialized_ || initializing_) return;  // the service starts once per app
        // An empty id is refused without setting initializing_, so a later call with a proper id
        // can still start the service.
        if (gameId.empty()) {
            sim_.QueueVendor(listener, {Call::InitFailed, listener, -1,
                                        static_cast<int>(VendorInitError::InvalidArgument), 0,
                                        "the game id is empty"});
            return;
        }
        initializing_ = true;
        Timed start{};
        start.listener = listener;
        start.what = Pending::VendorStart;
        start.fails = sim_.Chance(sim_.settings_.fail);
        sim_.After(sim_.settings_.latency, start);
    }

    // Clears initializing_ in both outcomes: after a failure neither flag is set, so Initialize
    // may be tried again. The state changes even when the listener has been forgotten; QueueVendor
    // then drops the callback.
    void Started(const Timed& t) {
        initializing_ = false;
        if (t.fails) {
            sim_.QueueVendor(t.listener, {Call::InitFailed, t.listener, -1,
                                          static_cast<int>(VendorInitError::Internal), 0,
                                          "the service could not start"});
            return;
        }
        initialized_ = true;
        sim_.QueueVendor(t.listener, {Call::InitComplete, t.listener});
    }

    // Refusals known at once go straight to the callback queue; a request that can be served waits
    // for the latency and is settled by Loaded.
    void Load(std::string_view placementId, VendorAdsListener* listener) override {
        sim_.Record(AdService::Vendor, "Load", placementId);
        const int id = sim_.Id(placementId);
        if (!initialized_) {
            FailLoad(listener, id, VendorLoadError::Initialize, "the service has not started");
            return;
        }
        if (!KindOf(placementId)) {
            FailLoad(listener, id, VendorLoadError::InvalidArgument, "no such placement");
            return;
        }
        Timed load{};
        load.listener = listener;
        load.what = Pending::VendorLoad;
        load.id = id;
        load.fails = sim_.Chance(sim_.settings_.fail);
        // The fill is drawn only if the request has not failed. With fail=0.1 and fill=0.8, 10%
        // fail, 0.9 * 0.8 = 72% bring an ad and the other 18% end as NoFill.
        load.filled = !load.fails && sim_.Chance(sim_.settings_.fill);
        sim_.After(sim_.settings_.latency, load);
    }

    void Loaded(const Timed& t) {
        if (t.fails) return FailLoad(t.listener, t.id, VendorLoadError::Internal, "request failed");
        if (!t.filled) return FailLoad(t.listener, t.id, VendorLoadError::NoFill, "no ad to show");
        // A placement holds at most one ad, so two loads before a show list it once, though
        // AdLoaded is queued for both.
        if (std::find(loaded_.begin(), loaded_.end(), t.id) == loaded_.end())
            loaded_.push_back(t.id);
        sim_.QueueVendor(t.listener, {Call::AdLoaded, t.listener, t.id});
    }

    // The order of the tests decides which error is reported: a service not started comes before a
    // busy screen, and that before a missing ad. The screen test covers ads of either service.
    void Show(std::string_view placementId, VendorAdsListener* listener) override {
        sim_.Record(AdService::Vendor, "Show", placementId);
        const int id = sim_.Id(placementId);
        auto loaded = std::find(loaded_.begin(), loaded_.end(), id);
        if (!initialized_) return FailShow(listener, id, VendorShowError::NotInitialized);
        if (sim_.shown_) return FailShow(listener, id, VendorShowError::AlreadyShowing);
        if (loaded == loaded_.end()) return FailShow(listener, id, VendorShowError::NotReady);
        // A player error leaves the ad in loaded_, so the placement can be shown again without
        // another Load. Once erased below, the ad is used up.
        if (sim_.Chance(sim_.settings_.fail))
            return FailShow(listener, id, VendorShowError::VideoPlayerError);
        loaded_.erase(loaded);
        sim_.PutOnScreen(AdService::Vendor, *KindOf(placementId), id, listener);
        sim_.QueueVendor(listener, {Call::ShowStart, listener, id});
    }

    bool isInitialized() const override { return initialized_; }
    bool isShowing() const override {
        return sim_.shown_ && sim_.shown_->service == AdService::Vendor;
    }
    void Forget(VendorAdsListener* listener) override { sim_.ForgetVendorListener(listener); }

    // Looks in the current settings, so SetSettings can change which placements are known and of
    // what kind they are.
    std::optional<AdKind> KindOf(std::string_view id) const {
        for (const auto& [placement, kind] : sim_.settings_.vendorPlacements)
            if (placement == id) return kind;
        return std::nullopt;
    }

  private:
    void FailLoad(VendorAdsListener* listener, int id, VendorLoadError error, const char* message) {
        sim_.QueueVendor(listener,
                         {Call::AdFailedToLoad, listener, id, static_cast<int>(error), 0, message});
    }
    void FailShow(VendorAdsListener* listener, int id, VendorShowError error) {
        sim_.QueueVendor(listener, {Call::ShowFailure, listener, id, static_cast<int>(error), 0,
                                    "the ad could not be shown"});
    }

    AdSimulation& sim_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<int> loaded_;  // ids of the loaded placements
    std::vector<VendorMetaData> metaData_;
};

// ============================================================================ second network

class AdSimulation::Network final : public SecondNetwork {
  public:
    // Runs inside AdSimulation's constructor. The start is merely put on the timed list, so
    // network_ is set by the time Advance answers it, even with a latency of 0.
    explicit Network(AdSimulation& sim) : sim_(sim) {
        // The network starts itself with its own settings, a moment after the app.
        Timed start{};
        start.what = Pending::NetworkStart;
        sim_.After(sim_.settings_.latency, start);
    }

    void Started() {
        started_ = true;
        sim_.QueueNetwork({Call::NetworkStarted, nullptr});
    }

    // Subscribing twice has no further effect, so a listener does not hear an event twice.
    void Subscribe(SecondNetworkListener* listener) override {
        sim_.Record(AdService::SecondNetwork, "Subscribe", "");
        if (std::find(sim_.subscribers_.begin(), sim_.subscribers_.end(), listener) ==
            sim_.subscribers_.end())
            sim_.subscribers_.push_back(listener);
    }
    void Unsubscribe(SecondNetworkListener* listener) override {
        sim_.Record(AdService::SecondNetwork, "Unsubscribe", "");
        std::erase(sim_.subscribers_, listener);
    }
    void SetPIDataUseConsent(DataUseConsent consent) override {
        sim_.Record(AdService::SecondNetwork, "SetPIDataUseConsent",
                    consent == DataUseConsent::YesBehavioral ? "YesBehavioral" : "NoBehavioral");
    }

    void CacheInterstitial(std::string_view location) override {
        Cache(location, AdKind::Interstitial, "CacheInterstitial");
    }
    // Asking creates no slot and writes no record, unlike the cache and show calls.
    bool HasInterstitial(std::string_view location) const override {
        const Slot* s = Find(location);
        return s && s->cached[0];
    }
    void ShowInterstitial(std::string_view location) override {
        Show(location, AdKind::Interstitial, "ShowInterstitial");
    }
    void CacheRewardedVideo(std::string_view location) override {
        Cache(location, AdKind::Rewarded, "CacheRewardedVideo");
    }
    bool HasRewardedVideo(std::string_view location) const override {
        const Slot* s = Find(location);
        return s && s->cached[1];
    }
    void ShowRewardedVideo(std::string_view location) override {
        Show(location, AdKind::Rewarded, "ShowRewardedVideo");
    }
    bool isShowing() const override {
        return sim_.shown_ && sim_.shown_->service == AdService::SecondNetwork;
    }

    // caching is cleared whether or not an ad came, so a failed attempt can be repeated. No event
    // is queued either way; the game finds out through HasInterstitial or HasRewardedVideo.
    void Cached(const Timed& t) {
        Slot& s = slots_[static_cast<std::size_t>(SlotOf(t.id))];
        s.caching[t.kind] = false;
        s.cached[t.kind] = t.filled;
    }

    // The ad on screen has gone: the events the network raises for it.
    void Ended(AdKind kind, int id, bool watched, bool skipped) {
        // A rewarded ad raises CompleteRewarded only when it was watched, queued ahead of the
        // dismissal, which follows in both cases.
        if (kind == AdKind::Rewarded) {
            if (watched)
                sim_.QueueNetwork(
                    {Call::CompleteRewarded, nullptr, id, 0, sim_.settings_.secondNetworkReward});
            sim_.QueueNetwork({Call::DismissRewarded, nullptr, id});
            return;
        }
        // An interstitial that could not play arrives with both flags false and raises the
        // dismissal alone.
        if (watched || skipped) sim_.QueueNetwork({Call::CloseInterstitial, nullptr, id});
        sim_.QueueNetwork({Call::DismissInterstitial, nullptr, id});
    }

  private:
    // What one location holds. Index 0 is the interstitial and 1 the rewarded video, as Index
    // gives them; Timed::kind carries the same number from Cache to Cached.
    struct Slot {
        int id;  // the location
        bool cached[2] = {false, false};
        bool caching[2] = {false, false};
    };
    static int Index(AdKind kind) { return kind == AdKind::Interstitial ? 0 : 1; }

    const Slot* Find(std::string_view location) const {
        for (const Slot& s : slots_)
            if (sim_.IdText(s.id) == location) return &s;
        return nullptr;
    }
    // The slot of a location id, made at its first use.
    int SlotOf(int id) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].id == id) return static_cast<int>(i);
        // Adding a slot may move the others, so a Slot reference taken earlier must not be used
        // after this call.
        slots_.push_back(Slot{id});
        return static_cast<int>(slots_.size() - 1);
    }

    // A location holds one ad of each kind. A request for one that is cached or on its way is
    // dropped, so repeated calls add neither random draws nor timed entries.
    void Cache(std::string_view location, AdKind kind, std::string_view event) {
        sim_.Record(AdService::SecondNetwork, event, location);
        if (!started_) return;  // the network has not started: nothing happens
        const int id = sim_.Id(location);
        Slot& slot = slots_[static_cast<std::size_t>(SlotOf(id))];
        const int k = Index(kind);
        if (slot.cached[k] || slot.caching[k]) return;
        slot.caching[k] = true;
        Timed cache{};
        cache.what = Pending::NetworkCache;
        cache.id = id;
        cache.kind = k;
        // Failure and no fill look alike here, as both leave filled false. With fail=0.1 and
        // fill=0.8 an ad comes in 72% of the requests.
        cache.filled = !sim_.Chance(sim_.settings_.fail) && sim_.Chance(sim_.settings_.fill);
        sim_.After(sim_.settings_.latency, cache);
    }

    void Show(std::string_view location, AdKind kind, std::string_view event) {
        sim_.Record(AdService::SecondNetwork, event, location);
        const int id = sim_.Id(location);
        Slot& slot = slots_[static_cast<std::size_t>(SlotOf(id))];
        const int k = Index(kind);
        if (!slot.cached[k] || sim_.shown_) return;  // nothing to show, or the screen is taken
        // The ad is spent before the failure draw, so after a failed show this location needs a
        // new cache request, unlike a vendor placement.
        slot.cached[k] = false;
        if (sim_.Chance(sim_.settings_.fail)) {
            // The ad could not play: it is dismissed without being seen.
            Ended(kind, id, false, false);
            return;
        }
        sim_.PutOnScreen(AdService::SecondNetwork, kind, id, nullptr);
    }

    AdSimulation& sim_;
    bool started_ = false;
    std::vector<Slot> slots_;
};

// ============================================================================ simulation

namespace {

// The name each callback is recorded under.
constexpr std::string_view kCallNames[] = {
    "OnVendorInitComplete",     "OnVendorInitFailed",      "OnVendorAdLoaded",
    "OnVendorAdFailedToLoad",   "OnVendorShowFailure",     "OnVendorShowStart",
    "OnVendorShowClick",        "OnVendorShowComplete",    "didInitialize",
    "didCompleteRewardedVideo", "didDismissRewardedVideo", "didCloseInterstitial",
    "didDismissInterstitial",
};

// Room reserved up front: more than the game ever has pending at once.
constexpr std::size_t kQueueRoom = 32;
// A reservation, not a limit: tallies_ grows past it if more pairs of service and event turn up.
constexpr std::size_t kEventKinds = 64;

}  // namespace

// Reserving lets the lists fill to these sizes without reallocating. The two services are made
// last because Network's constructor already uses settings_ and timed_ through the reference it
// gets.
AdSimulation::AdSimulation(AdSettings settings, Log& log, std::uint64_t seed)
    : settings_(std::move(settings)), log_(log), random_(seed) {
    timed_.reserve(kQueueRoom);
    callbacks_.reserve(kQueueRoom);
    delivering_.reserve(kQueueRoom);
    hearing_.reserve(kQueueRoom);
    records_.reserve(kKeptRecords);
    tallies_.reserve(kEventKinds);
    vendor_ = std::make_unique<Vendor>(*this);
    network_ = std::make_unique<Network>(*this);
}

// Defined here, where Vendor and Network are complete types, as the unique_ptr members need that
// to destroy them.
AdSimulation::~AdSimulation() = default;

VendorAds& AdSimulation::vendor() {
    return *vendor_;
}
SecondNetwork& AdSimulation::network() {
    return *network_;
}

// Entries already on the timed list keep their due time and drawn outcome, and an ad on screen
// keeps its length. finishByThemselves and the second network's reward are read later, so a change
// to those also reaches an ad that is showing.
void AdSimulation::SetSettings(const AdSettings& settings) {
    settings_ = settings;
}

// Turns an id text into a number that stands for it from then on, adding the text when it is new.
// Starting empty, "a", "b", "a" gives 0, 1, 0. The numbers are positions in ids_, so its entries
// must not be removed or reordered.
int AdSimulation::Id(std::string_view id) {
    for (std::size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return static_cast<int>(i);
    ids_.emplace_back(id);
    return static_cast<int>(ids_.size() - 1);
}

// A negative id means that no placement is involved, as in a failed start, and gives empty text.
std::string_view AdSimulation::IdText(int id) const {
    return id < 0 ? std::string_view() : std::string_view(ids_[static_cast<std::size_t>(id)]);
}

// Makes a record stamped with the simulated time and adds one to the event's tally. Tallies are
// not trimmed along with the records. The returned reference holds only until the next Begin,
// which may erase or move records.
AdRecord& AdSimulation::Begin(AdService service, std::string_view event) {
    // A long run keeps its latest records: the older half makes room, in place.
    if (records_.size() == kKeptRecords)
        records_.erase(records_.begin(), records_.begin() + kKeptRecords / 2);
    AdRecord& record = records_.emplace_back();
    record.time = now_;
    record.service = service;
    record.event = event;
    auto tally = std::find_if(tallies_.begin(), tallies_.end(), [&](const Tally& t) {
        return t.service == service && t.event == event;
    });
    if (tally == tallies_.end())
        tallies_.push_back({service, event, 1});
    else
        ++tally->count;
    return record;
}

// Has to come after the detail is filled in, since the line is built from the finished record:
// "ads: vendor Load" and then the placement, for instance.
void AdSimulation::LogLine(const AdRecord& record) {
    FixedText<160> line("ads: ");
    line.Append(NameOf(record.service)).Append(' ').Append(record.event);
    if (!record.detail.empty()) line.Append(' ').Append(record.detail);
    log_.Info(line);
}

void AdSimulation::Record(AdService service, std::string_view event, std::string_view detail) {
    AdRecord& record = Begin(service, event);
    record.detail.Append(detail);
    LogLine(record);
}

// The call's number is the index into kCallNames, so that table must keep the order of the Call
// enum, and a new call needs its name at the same position.
void AdSimulation::Record(const Callback& c) {
    AdRecord& record = Begin(IsVendor(c.call) ? AdService::Vendor : AdService::SecondNetwork,
                             kCallNames[static_cast<int>(c.call)]);
    auto& detail = record.detail;
    detail.Append(IdText(c.id));
    auto code = [&](std::string_view name) { detail.Append(' ').Append(name); };
    // code holds a different enum depending on the call, so each case has to cast it back to the
    // type it was queued with.
    switch (c.call) {
        case Call::InitFailed:
            // A start has no placement, so the name goes in without the leading blank that the
            // code helper adds.
            detail.Append(NameOf(static_cast<VendorInitError>(c.code)));
            break;
        case Call::AdFailedToLoad:
            code(NameOf(static_cast<VendorLoadError>(c.code)));
            break;
        case Call::ShowFailure:
            code(NameOf(static_cast<VendorShowError>(c.code)));
            break;
        case Call::ShowComplete:
            code(NameOf(static_cast<VendorShowCompletion>(c.code)));
            break;
        case Call::NetworkStarted:
            detail.Append("true");
            break;
        default:
            break;
    }
    LogLine(record);
}

// With 0 seconds the entry is due at once, yet it still waits for Advance to find it.
void AdSimulation::After(double seconds, Timed t) {
    t.due = now_ + seconds;
    timed_.push_back(t);
}

void AdSimulation::Answer(const Timed& t) {
    switch (t.what) {
        case Pending::VendorStart:
            vendor_->Started(t);
            break;
        case Pending::VendorLoad:
            vendor_->Loaded(t);
            break;
        case Pending::NetworkStart:
            network_->Started();
            break;
        case Pending::NetworkCache:
            network_->Cached(t);
            break;
    }
}

// Without a listener the callback is dropped here, and so it is not recorded either. What the
// service has changed in its own state stands.
void AdSimulation::QueueVendor(VendorAdsListener* target, Callback c) {
    if (!target) return;
    c.target = target;
    callbacks_.push_back(c);
}

// The target stays null because Deliver sends network events to whoever is subscribed at that
// moment.
void AdSimulation::QueueNetwork(Callback c) {
    c.target = nullptr;
    callbacks_.push_back(c);
}

// Both ends are settled without a draw, so a share of 0 never happens and 1 always does, whatever
// Value returns. They also use up no random number, so setting a share to 0 or 1 shifts the later
// draws of the same seed.
bool AdSimulation::Chance(double share) {
    if (share <= 0) return false;
    if (share >= 1) return true;
    return random_.Value() < share;
}

// Moves the clock and settles what has fallen due. Callbacks are merely queued, so Deliver has to
// follow before listeners hear of them.
void AdSimulation::Advance(double realSeconds) {
    now_ += realSeconds;
    // Answers in the order they were asked for; an answer may ask for more (due later).
    for (std::size_t i = 0; i < timed_.size();) {
        // The small tolerance absorbs rounding: ten steps of 0.1 add up to just under 1, yet an
        // answer due at 1 still comes on the tenth.
        if (timed_[i].due <= now_ + 1e-9) {
            // Copied and erased before answering, since an answer that adds to timed_ could move
            // its entries. i stays put because the next entry has slid into its place.
            const Timed t = timed_[i];
            timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(i));
            Answer(t);
        } else {
            ++i;
        }
    }
    if (shown_) {
        shown_->elapsed += realSeconds;
        // Without finishByThemselves an ad that is over stays on screen, blocking further shows,
        // until Close is called.
        if (settings_.finishByThemselves && shown_->over()) EndShow(true, false);
    }
}

// The queue is swapped out first, so callbacks raised by listeners gather in callbacks_ without
// disturbing the loop. A callback is recorded here, at delivery, even if its vendor listener has
// just gone or the network has no subscribers.
void AdSimulation::Deliver() {
    delivering_.clear();
    delivering_.swap(callbacks_);
    for (const Callback& c : delivering_) {
        Record(c);
        if (IsVendor(c.call)) {
            if (c.target) DeliverToVendor(c);
            continue;
        }
        // Listeners that unsubscribe during an event stop hearing it at once.
        hearing_.assign(subscribers_.begin(), subscribers_.end());
        // Walks a copy, as listeners may subscribe or unsubscribe during the call. The copy is
        // taken anew for each callback, so a listener added during one event hears the next one of
        // the same delivery.
        for (SecondNetworkListener* l : hearing_) {
            if (std::find(subscribers_.begin(), subscribers_.end(), l) == subscribers_.end())
                continue;
            const std::string_view where = IdText(c.id);
            switch (c.call) {
                case Call::NetworkStarted:
                    l->SecondNetwork_didInitialize(true);
                    break;
                case Call::CompleteRewarded:
                    l->didCompleteRewardedVideo(where, c.reward);
                    break;
                case Call::DismissRewarded:
                    l->didDismissRewardedVideo(where);
                    break;
                case Call::CloseInterstitial:
                    l->didCloseSecondNetwork(where);
                    break;
                case Call::DismissInterstitial:
                    l->didDismissInterstitial(where);
                    break;
                default:
                    break;
            }
        }
    }
    delivering_.clear();
    // Anything raised while delivering stays queued for the next delivery.
}

// Expects a target, which Deliver has checked. The enum each code is cast to must agree with the
// one used where the callback was queued and with Record.
void AdSimulation::DeliverToVendor(const Callback& c) {
    VendorAdsListener& l = *c.target;
    const std::string_view id = IdText(c.id);
    switch (c.call) {
        case Call::InitComplete:
            l.OnVendorInitComplete();
            break;
        case Call::InitFailed:
            l.OnVendorInitFailed(static_cast<VendorInitError>(c.code), c.message);
            break;
        case Call::AdLoaded:
            l.OnVendorAdLoaded(id);
            break;
        case Call::AdFailedToLoad:
            l.OnVendorAdFailedToLoad(id, static_cast<VendorLoadError>(c.code), c.message);
            break;
        case Call::ShowFailure:
            l.OnVendorShowFailure(id, static_cast<VendorShowError>(c.code), c.message);
            break;
        case Call::ShowStart:
            l.OnVendorShowStart(id);
            break;
        case Call::ShowClick:
            l.OnVendorShowClick(id);
            break;
        case Call::ShowComplete:
            l.OnVendorShowComplete(id, static_cast<VendorShowCompletion>(c.code));
            break;
        default:
            break;
    }
}

// Callers make sure that the screen is free, as shown_ is overwritten here. The length is fixed
// now from the current settings, and serial_ gives two shows of the same placement different
// numbers.
void AdSimulation::PutOnScreen(AdService service, AdKind kind, int id,
                               VendorAdsListener* listener) {
    double length =
        kind == AdKind::Interstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds;
    shown_ = ShownAd{service, kind, IdText(id), length, 0, ++serial_};
    shownId_ = id;
    showListener_ = listener;
    ++shownCounts_[static_cast<int>(service)][static_cast<int>(kind)];
    FixedText<63> detail(NameOf(kind));
    detail.Append(' ').Append(shown_->placement);
    Record(service, "OnScreen", detail);
}

// Needs an ad on screen. The ad is copied and the screen cleared before the events are queued, so
// a listener hearing of the end can show the next ad right away.
void AdSimulation::EndShow(bool watched, bool skipped) {
    const ShownAd ad = *shown_;
    const int id = shownId_;
    shown_.reset();
    VendorAdsListener* listener = showListener_;
    showListener_ = nullptr;
    Record(ad.service, "OffScreen", watched ? "watched" : (skipped ? "skipped" : "closed"));
    if (ad.service == AdService::SecondNetwork) {
        network_->Ended(ad.kind, id, watched, skipped);
        return;
    }
    // Watched takes precedence over skipped; with neither flag the vendor's listener gets Unknown.
    VendorShowCompletion state =
        watched ? VendorShowCompletion::Completed
                : (skipped ? VendorShowCompletion::Skipped : VendorShowCompletion::Unknown);
    QueueVendor(listener, {Call::ShowComplete, listener, id, static_cast<int>(state)});
}

// Refuses until the ad has run its time. After that, closing counts as watched, so a rewarded ad
// of the second network still brings its reward.
bool AdSimulation::Close() {
    if (!shown_ || !shown_->over()) return false;
    EndShow(true, false);
    return true;
}

// The counterpart of Close: it works only while a rewarded ad is still running, and no reward
// event follows. An interstitial cannot be skipped.
bool AdSimulation::Skip() {
    if (!shown_ || shown_->kind != AdKind::Rewarded || shown_->over()) return false;
    EndShow(false, true);
    return true;
}

// The ad stays on screen. A click on a second network ad is recorded but raises no event.
void AdSimulation::Click() {
    if (!shown_) return;
    Record(shown_->service, "Click", shown_->placement);
    if (shown_->service != AdService::Vendor) return;
    QueueVendor(showListener_, {Call::ShowClick, showListener_, shownId_});
}

// Must run before a listener is destroyed, because callbacks_, delivering_, timed_ and
// showListener_ may all point to it. Entries of delivering_ are blanked rather than erased, since
// Deliver may be looping over them.
void AdSimulation::ForgetVendorListener(VendorAdsListener* listener) {
    std::erase_if(callbacks_, [listener](const Callback& c) {
        return IsVendor(c.call) && c.target == listener;
    });
    // A listener that goes away during a delivery hears nothing more of it either.
    for (Callback& c : delivering_)
        if (c.target == listener) c.target = nullptr;
    // A start or load under way stays on the list without its listener, so it still changes the
    // vendor's state when it falls due.
    for (Timed& t : timed_)
        if (t.listener == listener) t.listener = nullptr;
    if (showListener_ == listener) showListener_ = nullptr;
}

// Reads the tallies, so events whose records have since been dropped still count. A callback
// counts once it is delivered, not when it is queued; an event that has not happened gives 0.
int AdSimulation::Count(AdService service, std::string_view event) const {
    for (const Tally& t : tallies_)
        if (t.service == service && t.event == event) return t.count;
    return 0;
}

// Counts the ads that reached the screen; a show that was refused or failed to play does not get
// as far as PutOnScreen, where the number goes up.
int AdSimulation::shownCount(AdService service, AdKind kind) const {
    return shownCounts_[static_cast<int>(service)][static_cast<int>(kind)];
}

}  // namespace lf

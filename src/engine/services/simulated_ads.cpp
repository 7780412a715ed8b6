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

std::optional<double> ParseNumber(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

std::optional<std::string> ParseAdSettings(std::string_view text, AdSettings& out) {
    struct Key {
        std::string_view name;
        double AdSettings::*field;
        double max;
    };
    static constexpr Key kKeys[] = {
        {"fill", &AdSettings::fill, 1},
        {"latency", &AdSettings::latency, 600},
        {"fail", &AdSettings::fail, 1},
        {"interstitial", &AdSettings::interstitialSeconds, 600},
        {"rewarded", &AdSettings::rewardedSeconds, 600},
    };
    AdSettings parsed = out;
    std::size_t start = 0;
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
        std::string detail = metaData.category;
        for (const auto& [key, value] : metaData.entries) detail += " " + key + "=" + value;
        sim_.Record(AdService::Vendor, "SetMetaData", detail);
        metaData_.push_back(metaData);
    }

    void Initialize(std::string_view gameId, bool testMode, VendorAdsListener* listener) override {
        sim_.Record(AdService::Vendor, "Initialize",
                    std::string(gameId) + (testMode ? " test" : " live"));
        if (initialized_ || initializing_) return;  // the service starts once per app
        if (gameId.empty()) {
            sim_.QueueVendor(listener, "OnVendorInitFailed", "INVALID_ARGUMENT",
                             [](VendorAdsListener& l) {
                                 l.OnVendorInitFailed(VendorInitError::InvalidArgument,
                                                      "the game id is empty");
                             });
            return;
        }
        initializing_ = true;
        bool fails = sim_.Chance(sim_.settings_.fail);
        sim_.After(sim_.settings_.latency, listener, [this, fails](VendorAdsListener* target) {
            initializing_ = false;
            if (fails) {
                sim_.QueueVendor(target, "OnVendorInitFailed", "INTERNAL_ERROR",
                                 [](VendorAdsListener& l) {
                                     l.OnVendorInitFailed(VendorInitError::Internal,
                                                          "the service could not start");
                                 });
                return;
            }
            initialized_ = true;
            sim_.QueueVendor(target, "OnVendorInitComplete", "",
                             [](VendorAdsListener& l) { l.OnVendorInitComplete(); });
        });
    }

    void Load(std::string_view placementId, VendorAdsListener* listener) override {
        std::string id(placementId);
        sim_.Record(AdService::Vendor, "Load", id);
        if (!initialized_) {
            FailLoad(listener, id, VendorLoadError::Initialize, "the service has not started");
            return;
        }
        if (!KindOf(id)) {
            FailLoad(listener, id, VendorLoadError::InvalidArgument, "no such placement");
            return;
        }
        bool fails = sim_.Chance(sim_.settings_.fail);
        bool filled = !fails && sim_.Chance(sim_.settings_.fill);
        sim_.After(sim_.settings_.latency, listener,
                   [this, id, fails, filled](VendorAdsListener* target) {
            if (fails) return FailLoad(target, id, VendorLoadError::Internal, "request failed");
            if (!filled) return FailLoad(target, id, VendorLoadError::NoFill, "no ad to show");
            if (std::find(loaded_.begin(), loaded_.end(), id) == loaded_.end())
                loaded_.push_back(id);
            sim_.QueueVendor(target, "OnVendorAdLoaded", id,
                             [id](VendorAdsListener& l) { l.OnVendorAdLoaded(id); });
        });
    }

    void Show(std::string_view placementId, VendorAdsListener* listener) override {
        std::string id(placementId);
        sim_.Record(AdService::Vendor, "Show", id);
        auto loaded = std::find(loaded_.begin(), loaded_.end(), id);
        if (!initialized_) return FailShow(listener, id, VendorShowError::NotInitialized);
        if (sim_.shown_) return FailShow(listener, id, VendorShowError::AlreadyShowing);
        if (loaded == loaded_.end()) return FailShow(listener, id, VendorShowError::NotReady);
        if (sim_.Chance(sim_.settings_.fail))
            return FailShow(listener, id, VendorShowError::VideoPlayerError);
        loaded_.erase(loaded);
        sim_.PutOnScreen(AdService::Vendor, *KindOf(id), id, listener);
        sim_.QueueVendor(listener, "OnVendorShowStart", id,
                         [id](VendorAdsListener& l) { l.OnVendorShowStart(id); });
    }

    bool isInitialized() const override { return initialized_; }
    bool isShowing() const override {
        return sim_.shown_ && sim_.shown_->service == AdService::Vendor;
    }
    void Forget(VendorAdsListener* listener) override { sim_.ForgetVendorListener(listener); }

    std::optional<AdKind> KindOf(const std::string& id) const {
        for (const auto& [placement, kind] : sim_.settings_.vendorPlacements)
            if (placement == id) return kind;
        return std::nullopt;
    }

  private:
    void FailLoad(VendorAdsListener* listener, const std::string& id, VendorLoadError error,
                  const char* message) {
        sim_.QueueVendor(listener, "OnVendorAdFailedToLoad",
                         id + " " + std::string(NameOf(error)),
                         [id, error, message](VendorAdsListener& l) {
                             l.OnVendorAdFailedToLoad(id, error, message);
                         });
    }
    void FailShow(VendorAdsListener* listener, const std::string& id, VendorShowError error) {
        sim_.QueueVendor(listener, "OnVendorShowFailure", id + " " + std::string(NameOf(error)),
                         [id, error](VendorAdsListener& l) {
                             l.OnVendorShowFailure(id, error, "the ad could not be shown");
                         });
    }

    AdSimulation& sim_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::string> loaded_;
    std::vector<VendorMetaData> metaData_;
};

// ============================================================================ second network

class AdSimulation::Network final : public SecondNetwork {
  public:
    explicit Network(AdSimulation& sim) : sim_(sim) {
        // The network starts itself with its own settings, a moment after the app.
        sim_.After(sim_.settings_.latency, nullptr, [this](VendorAdsListener*) {
            started_ = true;
            sim_.QueueNetwork("didInitialize", "true",
                              [](SecondNetworkListener& l) { l.SecondNetwork_didInitialize(true); });
        });
    }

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

    // The ad on screen has gone: the events the network raises for it.
    void Ended(const ShownAd& ad, bool watched, bool skipped) {
        std::string location = ad.placement;
        if (ad.kind == AdKind::Rewarded) {
            if (watched) {
                int reward = sim_.settings_.secondNetworkReward;
                sim_.QueueNetwork("didCompleteRewardedVideo", location,
                                  [location, reward](SecondNetworkListener& l) {
                                      l.didCompleteRewardedVideo(location, reward);
                                  });
            }
            sim_.QueueNetwork("didDismissRewardedVideo", location,
                              [location](SecondNetworkListener& l) {
                                  l.didDismissRewardedVideo(location);
                              });
            return;
        }
        if (watched || skipped)
            sim_.QueueNetwork("didCloseInterstitial", location,
                              [location](SecondNetworkListener& l) {
                                  l.didCloseSecondNetwork(location);
                              });
        sim_.QueueNetwork("didDismissInterstitial", location, [location](SecondNetworkListener& l) {
            l.didDismissInterstitial(location);
        });
    }

  private:
    struct Slot {
        std::string location;
        bool cached[2] = {false, false};
        bool caching[2] = {false, false};
    };
    static int Index(AdKind kind) { return kind == AdKind::Interstitial ? 0 : 1; }

    const Slot* Find(std::string_view location) const {
        for (const Slot& s : slots_)
            if (s.location == location) return &s;
        return nullptr;
    }
    Slot& At(std::string_view location) {
        for (Slot& s : slots_)
            if (s.location == location) return s;
        slots_.push_back(Slot{std::string(location)});
        return slots_.back();
    }

    void Cache(std::string_view location, AdKind kind, std::string_view event) {
        sim_.Record(AdService::SecondNetwork, event, location);
        if (!started_) return;  // the network has not started: nothing happens
        Slot& slot = At(location);
        int k = Index(kind);
        if (slot.cached[k] || slot.caching[k]) return;
        slot.caching[k] = true;
        bool filled = !sim_.Chance(sim_.settings_.fail) && sim_.Chance(sim_.settings_.fill);
        std::string where(location);
        sim_.After(sim_.settings_.latency, nullptr, [this, where, k, filled](VendorAdsListener*) {
            Slot& s = At(where);
            s.caching[k] = false;
            s.cached[k] = filled;
        });
    }

    void Show(std::string_view location, AdKind kind, std::string_view event) {
        sim_.Record(AdService::SecondNetwork, event, location);
        Slot& slot = At(location);
        int k = Index(kind);
        if (!slot.cached[k] || sim_.shown_) return;  // nothing to show, or the screen is taken
        slot.cached[k] = false;
        if (sim_.Chance(sim_.settings_.fail)) {
            // The ad could not play: it is dismissed without being seen.
            ShownAd failed{AdService::SecondNetwork, kind, std::string(location), 0, 0};
            Ended(failed, false, false);
            return;
        }
        sim_.PutOnScreen(AdService::SecondNetwork, kind, std::string(location), nullptr);
    }

    AdSimulation& sim_;
    bool started_ = false;
    std::vector<Slot> slots_;
};

// ============================================================================ simulation

AdSimulation::AdSimulation(AdSettings settings, Log& log, std::uint64_t seed)
    : settings_(std::move(settings)), log_(log), random_(seed) {
    vendor_ = std::make_unique<Vendor>(*this);
    network_ = std::make_unique<Network>(*this);
}

AdSimulation::~AdSimulation() = default;

VendorAds& AdSimulation::vendor() { return *vendor_; }
SecondNetwork& AdSimulation::network() { return *network_; }

void AdSimulation::SetSettings(const AdSettings& settings) { settings_ = settings; }

void AdSimulation::Record(AdService service, std::string_view event, std::string_view detail) {
    records_.push_back(AdRecord{now_, service, std::string(event), std::string(detail)});
    std::string line = "ads: ";
    line += NameOf(service);
    line += " ";
    line += event;
    if (!detail.empty()) {
        line += " ";
        line += detail;
    }
    log_.Info(line);
}

void AdSimulation::After(double seconds, VendorAdsListener* listener,
                         std::function<void(VendorAdsListener*)> action) {
    timed_.push_back(Timed{now_ + seconds, listener, std::move(action)});
}

void AdSimulation::QueueVendor(VendorAdsListener* target, std::string event, std::string detail,
                               std::function<void(VendorAdsListener&)> call) {
    if (!target) return;
    callbacks_.push_back(
        Callback{AdService::Vendor, target, std::move(call), {}, std::move(event), std::move(detail)});
}

void AdSimulation::QueueNetwork(std::string event, std::string detail,
                                std::function<void(SecondNetworkListener&)> call) {
    callbacks_.push_back(Callback{AdService::SecondNetwork, nullptr, {}, std::move(call),
                                  std::move(event), std::move(detail)});
}

bool AdSimulation::Chance(double share) {
    if (share <= 0) return false;
    if (share >= 1) return true;
    return random_.Value() < share;
}

void AdSimulation::Advance(double realSeconds) {
    now_ += realSeconds;
    // Answers in the order they were asked for; an answer may ask for more (due later).
    for (std::size_t i = 0; i < timed_.size();) {
        if (timed_[i].due <= now_ + 1e-9) {
            Timed t = std::move(timed_[i]);
            timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(i));
            t.action(t.listener);
        } else {
            ++i;
        }
    }
    if (shown_) {
        shown_->elapsed += realSeconds;
        if (settings_.finishByThemselves && shown_->over()) EndShow(true, false);
    }
}

void AdSimulation::Deliver() {
    std::vector<Callback> due;
    due.swap(callbacks_);
    for (Callback& c : due) {
        Record(c.service, c.event, c.detail);
        if (c.service == AdService::Vendor) {
            if (c.vendorTarget) c.vendorCall(*c.vendorTarget);
            continue;
        }
        // Listeners that unsubscribe during an event stop hearing it at once.
        std::vector<SecondNetworkListener*> listeners = subscribers_;
        for (SecondNetworkListener* l : listeners)
            if (std::find(subscribers_.begin(), subscribers_.end(), l) != subscribers_.end())
                c.networkCall(*l);
    }
    // Anything raised while delivering stays queued for the next delivery.
}

void AdSimulation::PutOnScreen(AdService service, AdKind kind, std::string placement,
                               VendorAdsListener* listener) {
    double length =
        kind == AdKind::Interstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds;
    shown_ = ShownAd{service, kind, std::move(placement), length, 0, ++serial_};
    showListener_ = listener;
    ++shownCounts_[static_cast<int>(service)][static_cast<int>(kind)];
    Record(service, "OnScreen", std::string(NameOf(kind)) + " " + shown_->placement);
}

void AdSimulation::EndShow(bool watched, bool skipped) {
    ShownAd ad = *shown_;
    shown_.reset();
    VendorAdsListener* listener = showListener_;
    showListener_ = nullptr;
    Record(ad.service, "OffScreen", watched ? "watched" : (skipped ? "skipped" : "closed"));
    if (ad.service == AdService::SecondNetwork) {
        network_->Ended(ad, watched, skipped);
        return;
    }
    VendorShowCompletion state = watched ? VendorShowCompletion::Completed
                                         : (skipped ? VendorShowCompletion::Skipped
                                                    : VendorShowCompletion::Unknown);
    std::string id = ad.placement;
    QueueVendor(listener, "OnVendorShowComplete", id + " " + std::string(NameOf(state)),
                [id, state](VendorAdsListener& l) { l.OnVendorShowComplete(id, state); });
}

bool AdSimulation::Close() {
    if (!shown_ || !shown_->over()) return false;
    EndShow(true, false);
    return true;
}

bool AdSimulation::Skip() {
    if (!shown_ || shown_->kind != AdKind::Rewarded || shown_->over()) return false;
    EndShow(false, true);
    return true;
}

void AdSimulation::Click() {
    if (!shown_) return;
    Record(shown_->service, "Click", shown_->placement);
    if (shown_->service != AdService::Vendor) return;
    std::string id = shown_->placement;
    QueueVendor(showListener_, "OnVendorShowClick", id,
                [id](VendorAdsListener& l) { l.OnVendorShowClick(id); });
}

void AdSimulation::ForgetVendorListener(VendorAdsListener* listener) {
    std::erase_if(callbacks_, [listener](const Callback& c) {
        return c.service == AdService::Vendor && c.vendorTarget == listener;
    });
    for (Timed& t : timed_)
        if (t.listener == listener) t.listener = nullptr;
    if (showListener_ == listener) showListener_ = nullptr;
}

int AdSimulation::Count(AdService service, std::string_view event) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const AdRecord& r) {
        return r.service == service && r.event == event;
    }));
}

int AdSimulation::shownCount(AdService service, AdKind kind) const {
    return shownCounts_[static_cast<int>(service)][static_cast<int>(kind)];
}

}  // namespace lf

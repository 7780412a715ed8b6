#pragma once
// The two ad services the game shows interstitials and rewarded videos from.
//
// VendorAds is the engine vendor's service: placements by id, a consent record, and one
// listener (the caller) that hears the outcome of every initialise, load and show. SecondNetwork
// is a second ad network that starts itself, caches ads per location and raises five events.
//
// Both deliver their callbacks on the main thread between frames, never from inside a call
// into the service: a caller may ask for a show and change its own state afterwards without
// being re-entered. A shown ad covers the game, which stands still until it is gone.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lf {

// ============================================================================ vendor service

enum class VendorInitError { Internal, InvalidArgument, AdBlockerDetected };
enum class VendorLoadError { Initialize, Internal, InvalidArgument, NoFill, Timeout };
enum class VendorShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    Internal
};
enum class VendorShowCompletion { Skipped, Completed, Unknown };

constexpr std::string_view NameOf(VendorInitError e) {
    switch (e) {
        case VendorInitError::Internal:
            return "INTERNAL_ERROR";
        case VendorInitError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case VendorInitError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}
constexpr std::string_view NameOf(VendorLoadError e) {
    switch (e) {
        case VendorLoadError::Initialize:
            return "INITIALIZE_FAILED";
        case VendorLoadError::Internal:
            return "INTERNAL_ERROR";
        case VendorLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case VendorLoadError::NoFill:
            return "NO_FILL";
        case VendorLoadError::Timeout:
            return "TIMEOUT";
    }
    return "UNKNOWN";
}
constexpr std::string_view NameOf(VendorShowError e) {
    switch (e) {
        case VendorShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case VendorShowError::NotReady:
            return "NOT_READY";
        case VendorShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case VendorShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case VendorShowError::NoConnection:
            return "NO_CONNECTION";
        case VendorShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case VendorShowError::Internal:
            return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}
constexpr std::string_view NameOf(VendorShowCompletion c) {
    switch (c) {
        case VendorShowCompletion::Skipped:
            return "SKIPPED";
        case VendorShowCompletion::Completed:
            return "COMPLETED";
        case VendorShowCompletion::Unknown:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

// A record of settings handed to the service before it starts: a category ("gdpr") with
// key/value entries ("consent" = "true").
struct VendorMetaData {
    explicit VendorMetaData(std::string_view c) : category(c) {}
    void Set(std::string_view key, std::string_view value) {
        entries.emplace_back(std::string(key), std::string(value));
    }
    std::string category;
    std::vector<std::pair<std::string, std::string>> entries;
};

// Hears the vendor service. Every method has an empty default, so a listener takes only what
// it needs.
class VendorAdsListener {
  public:
    virtual void OnVendorInitComplete() {}
    virtual void OnVendorInitFailed(VendorInitError, std::string_view /*message*/) {}
    virtual void OnVendorAdLoaded(std::string_view /*placementId*/) {}
    virtual void OnVendorAdFailedToLoad(std::string_view /*placementId*/, VendorLoadError,
                                        std::string_view /*message*/) {}
    virtual void OnVendorShowFailure(std::string_view /*placementId*/, VendorShowError,
                                     std::string_view /*message*/) {}
    virtual void OnVendorShowStart(std::string_view /*placementId*/) {}
    virtual void OnVendorShowClick(std::string_view /*placementId*/) {}
    virtual void OnVendorShowComplete(std::string_view /*placementId*/, VendorShowCompletion) {}

  protected:
    ~VendorAdsListener() = default;
};

class VendorAds {
  public:
    virtual ~VendorAds() = default;
    virtual void SetMetaData(const VendorMetaData& metaData) = 0;
    virtual void Initialize(std::string_view gameId, bool testMode,
                            VendorAdsListener* listener) = 0;
    // A placement must be loaded again after every show.
    virtual void Load(std::string_view placementId, VendorAdsListener* listener) = 0;
    virtual void Show(std::string_view placementId, VendorAdsListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    // An ad of this service covers the game right now.
    virtual bool isShowing() const = 0;
    // Drops every callback still due to the listener (it is going away).
    virtual void Forget(VendorAdsListener* listener) = 0;
};

// ============================================================================ second network

// Personalised (behavioural) ads, or not.
enum class DataUseConsent { NoBehavioral, YesBehavioral };

// The five events of the second network, named after the handlers that take them.
class SecondNetworkListener {
  public:
    virtual void SecondNetwork_didInitialize(bool /*status*/) {}
    virtual void didCompleteRewardedVideo(std::string_view /*location*/, int /*reward*/) {}
    virtual void didDismissInterstitial(std::string_view /*location*/) {}
    virtual void didDismissRewardedVideo(std::string_view /*location*/) {}
    // The player closed an interstitial (a dismissal that was not a click-through).
    virtual void didCloseSecondNetwork(std::string_view /*location*/) {}

  protected:
    ~SecondNetworkListener() = default;
};

class SecondNetwork {
  public:
    // The location every call of the game uses.
    static constexpr std::string_view kDefaultLocation = "Default";

    virtual ~SecondNetwork() = default;
    virtual void Subscribe(SecondNetworkListener* listener) = 0;
    virtual void Unsubscribe(SecondNetworkListener* listener) = 0;
    virtual void SetPIDataUseConsent(DataUseConsent consent) = 0;

    virtual void CacheInterstitial(std::string_view location) = 0;
    virtual bool HasInterstitial(std::string_view location) const = 0;
    virtual void ShowInterstitial(std::string_view location) = 0;
    virtual void CacheRewardedVideo(std::string_view location) = 0;
    virtual bool HasRewardedVideo(std::string_view location) const = 0;
    virtual void ShowRewardedVideo(std::string_view location) = 0;

    virtual bool isShowing() const = 0;
};

}  // namespace lf

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::platform {

// What the game's ad code talks to. On the desktop a simulated network of our own stands
// behind it; on a phone, an adapter to the real one. Every handler runs on the network's own
// thread, never the main thread, and may run after the call that caused it has returned.

enum class AdErrorCode {
    NotInitialised,  // a load before initialisation completed
    NoFill,          // the network had no ad to give
    NotReady,        // a show without a loaded ad
    AlreadyShowing,  // another full-screen ad is up
    ShowFailed,      // the ad could not be put on screen
    NotTestDevice,   // the inspector opens on test devices only
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

const char* ToString(AdErrorCode code);

// What one display of an ad earned, reported with the paid event.
struct AdRevenue {
    long long micros = 0;  // in millionths of the currency unit
    std::string currency = "USD";
};

struct AdReward {
    std::string type = "coins";
    int amount = 1;
};

// Completion of initialisation: the network itself and each mediated source.
struct AdNetworkStatus {
    struct Source {
        std::string name;
        bool ready = false;
        std::string description;
    };
    std::vector<Source> sources;
};

// Settings that apply to every later ad request.
struct AdRequestSettings {
    std::vector<std::string> testDeviceIds;
};

enum class AdFormat { Interstitial, Rewarded };

// Handlers of a full-screen ad; any may be empty. `rewardEarned` is for rewarded ads only and
// comes before `closed`.
struct FullscreenAdHandlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdRevenue&)> paid;
    std::function<void()> impression;
    std::function<void(const AdError&)> showFailed;
    std::function<void(const AdReward&)> rewardEarned;
};

// One interstitial or rewarded ad unit: loaded, then shown once. Destroying it cuts off its
// handlers (see HandlerGate): destroy it from any thread, but not while holding a lock that
// its handlers take.
class FullscreenAd {
  public:
    virtual ~FullscreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual const std::string& unitId() const = 0;
    // A default request: no keywords, no extras. Ignored while a load is under way.
    virtual void Load() = 0;
    // A loaded ad not yet shown.
    virtual bool IsLoaded() const = 0;
    // Full screen over the game; the ad is used up by the show, whatever its outcome.
    virtual void Show() = 0;
};

struct BannerHandlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdRevenue&)> paid;
};

// A banner of the standard size along the bottom edge of the screen. Shown once loaded,
// until hidden.
class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    // Asynchronous; `done` runs on the network's thread. A second call after completion
    // completes again at once.
    virtual void Initialize(std::function<void(const AdNetworkStatus&)> done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetRequestSettings(const AdRequestSettings& settings) = 0;
    virtual AdRequestSettings requestSettings() const = 0;
    virtual std::unique_ptr<FullscreenAd> CreateFullscreenAd(AdFormat format, std::string unitId,
                                                             FullscreenAdHandlers handlers) = 0;
    virtual std::unique_ptr<BannerAd> CreateBanner(std::string unitId, BannerHandlers handlers) = 0;
    // A screen that lists the network's set-up; `closed` gets the error when it cannot open.
    virtual void OpenInspector(std::function<void(const std::optional<AdError>&)> closed) = 0;
};

}  // namespace engine::platform

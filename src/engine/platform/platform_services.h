#pragma once

#include <memory>
#include <string>

#include "engine/platform/ad_network.h"
#include "engine/platform/ad_settings.h"
#include "engine/platform/analytics.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/desktop_bridge.h"
#include "engine/platform/desktop_effects.h"
#include "engine/platform/device_facts.h"
#include "engine/platform/simulated_ad_network.h"
#include "engine/platform/simulated_analytics.h"
#include "engine/platform/simulated_social.h"
#include "engine/platform/social.h"

namespace engine {
class Engine;
}

namespace engine::platform {

struct PlatformOptions {
    AdSettings ads;  // ResolveAdSettings gives a run's
    AnalyticsSettings analytics;
    SocialSettings social;
    DesktopBridgeOptions bridge;
    // Keep addresses and clipboard texts instead of starting the browser and setting the
    // clipboard (tests, automated runs).
    bool recordEffects = false;
};

// The platform SDKs of this machine, as an engine service: the game's SDK code reaches them
// through the interfaces only, so that a phone's adapters can take their place. The SDK
// threads stop when the engine starts shutting down, before any object is destroyed.
class PlatformServices {
  public:
    // Replaces services installed before. Ads without a seed take the engine's.
    static PlatformServices& Install(Engine& engine, PlatformOptions options);
    static PlatformServices* Find(Engine& engine);

    PlatformServices(Engine& engine, PlatformOptions options);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    AdNetwork& ads() { return *ads_; }
    AnalyticsService& analytics() { return *analytics_; }
    PushMessaging& push() { return *analytics_; }
    SocialSdk& social() { return *social_; }
    AndroidBridge& bridge() { return *bridge_; }
    // The engine's address opener (store pages, documents); store deep links become the
    // store's web page on the desktop.
    bool OpenUrl(const std::string& url);
    const DeviceFacts& device() const { return device_; }

    // The desktop's stand-ins themselves, for tests and tools.
    SimulatedAdNetwork& simulatedAds() { return *ads_; }
    SimulatedAnalytics& simulatedAnalytics() { return *analytics_; }
    SimulatedSocialSdk& simulatedSocial() { return *social_; }
    DesktopAndroidBridge& desktopBridge() { return *bridge_; }
    ScreenNotices& notices() { return *notices_; }
    // Null unless recordEffects.
    RecordingUrlOpener* recordedUrls() { return recordedUrls_; }
    RecordingClipboard* recordedClipboard() { return recordedClipboard_; }

    // Joins every SDK thread (no handler runs after) and takes the screens off the frame.
    // Main thread; idempotent.
    void Stop();

  private:
    PlatformOptions options_;
    DeviceFacts device_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<Clipboard> clipboard_;
    RecordingUrlOpener* recordedUrls_ = nullptr;
    RecordingClipboard* recordedClipboard_ = nullptr;
    std::unique_ptr<ScreenNotices> notices_;
    std::unique_ptr<DesktopAndroidBridge> bridge_;
    std::unique_ptr<SimulatedAdNetwork> ads_;
    std::unique_ptr<SimulatedAnalytics> analytics_;
    std::unique_ptr<SimulatedSocialSdk> social_;
    std::shared_ptr<PlatformServices*> self_;  // the shutdown hook's way back here
};

}  // namespace engine::platform

#pragma once

#include <memory>
#include <string>

#include "engine/platform/desktop_bridge.h"
#include "engine/platform/desktop_effects.h"
#include "engine/platform/platform_options.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/simulated_ad_network.h"
#include "engine/platform/simulated_analytics.h"
#include "engine/platform/simulated_social.h"

namespace engine::platform {

// The platform services of a machine without the phone SDKs: simulated ads, analytics and
// social SDK, and the Android classes done the desktop's way, each SDK on a worker thread
// of its own as the real ones call back. The platform's file gives the address opener and
// the clipboard; recordEffects replaces both with recorders.
class SimulatedPlatform final : public PlatformServices {
  public:
    SimulatedPlatform(Engine& engine, PlatformOptions options, std::unique_ptr<UrlOpener> urls,
                      std::unique_ptr<Clipboard> clipboard);
    ~SimulatedPlatform() override;

    // The installed services when they are these stand-ins, else null.
    static SimulatedPlatform* Find(Engine& engine);
    // `services`, which must be these stand-ins (tests, tools).
    static SimulatedPlatform& Of(PlatformServices& services);

    AdNetwork& ads() override { return *ads_; }
    AnalyticsService& analytics() override { return *analytics_; }
    PushMessaging& push() override { return *analytics_; }
    SocialSdk& social() override { return *social_; }
    AndroidBridge& bridge() override { return *bridge_; }
    // Store deep links become the store's web page on the desktop.
    bool OpenUrl(const std::string& url) override;
    const DeviceFacts& device() const override { return device_; }
    void Stop() override;

    SimulatedAdNetwork& simulatedAds() { return *ads_; }
    SimulatedAnalytics& simulatedAnalytics() { return *analytics_; }
    SimulatedSocialSdk& simulatedSocial() { return *social_; }
    DesktopAndroidBridge& desktopBridge() { return *bridge_; }
    ScreenNotices& notices() { return *notices_; }
    // Null unless recordEffects.
    RecordingUrlOpener* recordedUrls() { return recordedUrls_; }
    RecordingClipboard* recordedClipboard() { return recordedClipboard_; }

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
};

}  // namespace engine::platform

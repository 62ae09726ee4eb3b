#pragma once

#include "engine/platform/ad_settings.h"
#include "engine/platform/desktop_bridge.h"
#include "engine/platform/simulated_analytics.h"
#include "engine/platform/simulated_social.h"

namespace engine::platform {

// How a run sets up its platform services. The stand-ins read all of it; a phone's services
// take what their SDKs need (the ad settings' test devices) and leave the rest.
struct PlatformOptions {
    AdSettings ads;  // ResolveAdSettings gives a run's
    AnalyticsSettings analytics;
    SocialSettings social;
    DesktopBridgeOptions bridge;
    // Keep addresses and clipboard texts instead of starting the browser and setting the
    // clipboard (tests, automated runs).
    bool recordEffects = false;
};

}  // namespace engine::platform

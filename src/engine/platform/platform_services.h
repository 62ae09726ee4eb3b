#pragma once

#include <memory>
#include <string>

#include "engine/platform/ad_network.h"
#include "engine/platform/analytics.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/device_facts.h"
#include "engine/platform/social.h"

namespace engine {
class Engine;
}

namespace engine::platform {

struct PlatformOptions;

// The platform SDKs, as an engine service: the game's SDK code reaches them through these
// interfaces only. Which backends fill them is chosen by one file per platform, the one the
// build picks (desktop_platform.cpp, browser_platform.cpp); the desktop and the browser fill
// them with the stand-ins of simulated_platform.h.
class PlatformServices {
  public:
    // Makes this platform's services and installs them, replacing those installed before;
    // ads without a seed take the engine's. The services stop when the engine starts
    // shutting down, before any object is destroyed.
    static PlatformServices& Install(Engine& engine, PlatformOptions options);
    static PlatformServices* Find(Engine& engine);

    PlatformServices() = default;
    virtual ~PlatformServices() = default;
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    virtual AdNetwork& ads() = 0;
    virtual AnalyticsService& analytics() = 0;
    virtual PushMessaging& push() = 0;
    virtual SocialSdk& social() = 0;
    virtual AndroidBridge& bridge() = 0;
    // The engine's address opener (store pages, documents).
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual const DeviceFacts& device() const = 0;

    // Joins every SDK thread (no handler runs after) and takes what the services show off
    // the frame. Main thread; idempotent.
    virtual void Stop() = 0;
};

// The services of the platform this build is for; defined by that platform's one file.
std::unique_ptr<PlatformServices> MakePlatformServices(Engine& engine, PlatformOptions options);

}  // namespace engine::platform

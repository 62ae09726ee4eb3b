#include "engine/platform/simulated_platform.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace engine::platform {

SimulatedPlatform::SimulatedPlatform(Engine& engine, PlatformOptions options,
                                     std::unique_ptr<UrlOpener> urls,
                                     std::unique_ptr<Clipboard> clipboard)
    : options_(std::move(options)),
      device_(ReadDeviceFacts()),
      urls_(std::move(urls)),
      clipboard_(std::move(clipboard)) {
    if (options_.recordEffects) {
        auto recordedUrls = std::make_unique<RecordingUrlOpener>();
        auto recordedClipboard = std::make_unique<RecordingClipboard>();
        // Kept before ownership moves on; the recorder itself stays where it is, so the pointer
        // remains good.
        recordedUrls_ = recordedUrls.get();
        recordedClipboard_ = recordedClipboard.get();
        urls_ = std::move(recordedUrls);
        clipboard_ = std::move(recordedClipboard);
    }
    notices_ = std::make_unique<ScreenNotices>(engine);
    // Comes after the swap above, which destroys the opener and clipboard passed in.
    bridge_ = std::make_unique<DesktopAndroidBridge>(*urls_, *clipboard_, notices_.get(),
                                                     options_.bridge);
    ads_ = std::make_unique<SimulatedAdNetwork>(engine, options_.ads);
    analytics_ =
        std::make_unique<SimulatedAnalytics>(engine.app().persistentDataDir, options_.analytics);
    social_ = std::make_unique<SimulatedSocialSdk>(options_.social);
}

SimulatedPlatform::~SimulatedPlatform() {
    Stop();
}

SimulatedPlatform* SimulatedPlatform::Find(Engine& engine) {
    // Null too when nothing is installed, since casting a null pointer gives null.
    return dynamic_cast<SimulatedPlatform*>(PlatformServices::Find(engine));
}

SimulatedPlatform& SimulatedPlatform::Of(PlatformServices& services) {
    auto* simulated = dynamic_cast<SimulatedPlatform*>(&services);
    if (!simulated) {
        throw std::logic_error("the platform services are not the stand-ins");
    }
    return *simulated;
}

bool SimulatedPlatform::OpenUrl(const std::string& url) {
    return urls_->Open(DesktopAddressOf(url, options_.bridge.storeDetailsAddress));
}

void SimulatedPlatform::Stop() {
    social_->Stop();
    analytics_->Stop();
    // Joined before its screen is detached, so no ad task runs during that.
    ads_->Stop();
    // While the engine's input and render system still exist: at shutdown the services go
    // in an order that may have taken the render system first.
    ads_->screen().Detach();
    notices_->Detach();
}

}  // namespace engine::platform

#include "engine/platform/platform_services.h"

#include "engine/core/engine.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/browser_effects.h"
#endif

namespace engine::platform {

PlatformServices& PlatformServices::Install(Engine& engine, PlatformOptions options) {
    if (!options.ads.seed && engine.options().seed) {
        options.ads.seed = *engine.options().seed;
    }
    auto& services =
        engine.services().Provide(std::make_unique<PlatformServices>(engine, std::move(options)));
    std::weak_ptr<PlatformServices*> self = services.self_;
    engine.BeforeShutdown([self] {
        if (auto p = self.lock()) {
            (*p)->Stop();
        }
    });
    return services;
}

PlatformServices* PlatformServices::Find(Engine& engine) {
    return engine.services().Find<PlatformServices>();
}

PlatformServices::PlatformServices(Engine& engine, PlatformOptions options)
    : options_(std::move(options)), device_(ReadDeviceFacts()) {
    if (options_.recordEffects) {
        auto urls = std::make_unique<RecordingUrlOpener>();
        auto clipboard = std::make_unique<RecordingClipboard>();
        recordedUrls_ = urls.get();
        recordedClipboard_ = clipboard.get();
        urls_ = std::move(urls);
        clipboard_ = std::move(clipboard);
    } else {
#ifdef __EMSCRIPTEN__
        urls_ = std::make_unique<BrowserUrlOpener>();
        clipboard_ = std::make_unique<BrowserClipboard>();
#else
        urls_ = std::make_unique<SystemUrlOpener>();
        clipboard_ = std::make_unique<SdlClipboard>();
#endif
    }
    notices_ = std::make_unique<ScreenNotices>(engine);
    bridge_ = std::make_unique<DesktopAndroidBridge>(*urls_, *clipboard_, notices_.get(),
                                                     options_.bridge);
    ads_ = std::make_unique<SimulatedAdNetwork>(engine, options_.ads);
    analytics_ =
        std::make_unique<SimulatedAnalytics>(engine.app().persistentDataDir, options_.analytics);
    social_ = std::make_unique<SimulatedSocialSdk>(options_.social);
    self_ = std::make_shared<PlatformServices*>(this);
}

PlatformServices::~PlatformServices() {
    self_.reset();
    Stop();
}

bool PlatformServices::OpenUrl(const std::string& url) {
    return urls_->Open(DesktopAddressOf(url, options_.bridge.storeDetailsAddress));
}

void PlatformServices::Stop() {
    social_->Stop();
    analytics_->Stop();
    ads_->Stop();
    // While the engine's input and render system still exist: at shutdown the services go
    // in an order that may have taken the render system first.
    ads_->screen().Detach();
    notices_->Detach();
}

}  // namespace engine::platform

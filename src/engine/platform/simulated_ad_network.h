#pragma once

#include <memory>

#include "engine/platform/ad_network.h"
#include "engine/platform/ad_screen.h"
#include "engine/platform/ad_settings.h"
#include "engine/platform/worker.h"

namespace engine {
class Engine;
}

namespace engine::platform {

// The ad network of the desktop: loads take `latency` seconds and get an ad with the
// probability `fill` (seeded, so a run repeats), shows fail when `showfail` is set, and a
// shown ad is a page of the AdScreen over the game. Handlers run on the network's thread.
class SimulatedAdNetwork final : public AdNetwork {
  public:
    SimulatedAdNetwork(Engine& engine, const AdSettings& settings);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    void Initialize(std::function<void(const AdNetworkStatus&)> done) override;
    bool IsInitialized() const override;
    void SetRequestSettings(const AdRequestSettings& settings) override;
    AdRequestSettings requestSettings() const override;
    std::unique_ptr<FullscreenAd> CreateFullscreenAd(AdFormat format, std::string unitId,
                                                     FullscreenAdHandlers handlers) override;
    std::unique_ptr<BannerAd> CreateBanner(std::string unitId, BannerHandlers handlers) override;
    void OpenInspector(std::function<void(const std::optional<AdError>&)> closed) override;

    AdSettings settings() const;
    AdScreen& screen();
    Worker& worker();
    // Joins the network's thread; nothing runs after. Also done by the destructor.
    void Stop();

    struct Backend;

  private:
    std::shared_ptr<Backend> backend_;
};

}  // namespace engine::platform

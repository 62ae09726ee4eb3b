/*
 * Initialisation is a single delayed task on the object's own worker, which sets an atomic flag
 * that other threads can poll and then calls back.
 */
#pragma once

#include <atomic>

#include "engine/platform/social.h"
#include "engine/platform/worker.h"

namespace engine::platform {

struct SocialSettings {
    double latency = 0.1;  // seconds initialisation takes
    bool fail = false;     // initialisation finishes without success
};

class SimulatedSocialSdk final : public SocialSdk {
  public:
    explicit SimulatedSocialSdk(SocialSettings settings) : settings_(settings) {}
    ~SimulatedSocialSdk() override { Stop(); }
    SimulatedSocialSdk(const SimulatedSocialSdk&) = delete;
    SimulatedSocialSdk& operator=(const SimulatedSocialSdk&) = delete;

    void Initialize(std::function<void()> done) override {
        worker_.PostAfter(settings_.latency, [this, done = std::move(done)] {
            // The flag is set before `done` runs, so a callback that asks IsInitialized sees the
            // outcome. On failure `done` still runs and the flag is left as it was, false unless
            // an earlier call succeeded.
            if (!settings_.fail) {
                initialized_.store(true);
            }
            if (done) {
                done();
            }
        });
    }
    bool IsInitialized() const override { return initialized_.load(); }

    Worker& worker() { return worker_; }
    void Stop() { worker_.Stop(); }

  private:
    SocialSettings settings_;
    std::atomic<bool> initialized_{false};
    Worker worker_{"social"};
};

}  // namespace engine::platform

/*
 * Gives platform tests a headless engine, simulated services with short delays, and a record of
 * what ad handlers were told. The renderer and the services are installed on first use and
 * remembered until Fresh() starts a new engine, so settings have to be changed before platform(),
 * ads() or a helper built on them is called. An ad test runs InitAds, then LoadedAd with a
 * Journal, then Show, and steps frames to let the events arrive.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/simulated_platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "support/engine_fixture.h"
#include "support/platform_options.h"

namespace platform_test {

using namespace engine::platform;

// What handlers saw, with the thread each ran on.
class Journal {
  public:
    // Text and thread id are added under one lock, so equal indices in the two lists belong to the
    // same call, even when handlers run on several threads.
    void Add(std::string what) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(what));
        threads_.push_back(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so a test can walk it while handlers go on adding.
    // Copies from entries() and threads() taken one after the other may differ in length if an
    // event arrives between them.
    std::vector<std::string> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    // Matches the whole entry: a failed load is found by "loadFailed:" with its code's name, not
    // by "loadFailed" alone.
    bool Has(const std::string& what) const {
        std::lock_guard lock(mutex_);
        return std::find(entries_.begin(), entries_.end(), what) != entries_.end();
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
    std::vector<std::thread::id> threads_;
};

// The handlers keep a reference to `j`, so the journal has to outlive the ad; the tests declare it
// first. Failures carry the name of their code, while revenue and reward amounts are left out.
inline FullscreenAdHandlers Record(Journal& j) {
    FullscreenAdHandlers h;
    h.loaded = [&j] { j.Add("loaded"); };
    h.loadFailed = [&j](const AdError& e) { j.Add(std::string("loadFailed:") + ToString(e.code)); };
    h.opened = [&j] { j.Add("opened"); };
    h.closed = [&j] { j.Add("closed"); };
    h.paid = [&j](const AdRevenue&) { j.Add("paid"); };
    h.impression = [&j] { j.Add("impression"); };
    h.showFailed = [&j](const AdError& e) { j.Add(std::string("showFailed:") + ToString(e.code)); };
    h.rewardEarned = [&j](const AdReward&) { j.Add("reward"); };
    return h;
}

// A headless engine with, on first use, a renderer and the platform services.
class PlatformFixture : public testing_support::EngineFixture {
  protected:
    // The body writes through the `settings` reference, which is already bound to options_.ads by
    // then. A frame is 0.02 seconds, as the countdowns below work out, so the latency is half a
    // frame.
    PlatformFixture() {
        settings.latency = 0.01;
        settings.initLatency = 0;
        settings.interstitialCountdown = 0.2;  // 10 frames
        settings.rewardedCountdown = 0.4;      // 20 frames
        settings.seed = 7;
    }

    // The camera is made together with the renderer, once an engine. A frame has to be stepped
    // after the first call before its pixels show the sky.
    engine::RenderSystem& render() {
        if (!render_) {
            render_ = &engine::RenderSystem::Install(engine(), {.headless = true});
            auto& camera = engine::CreateGameObject("Main Camera");
            camera.transform().SetPosition({0, 0, -10});
            camera.AddComponent<engine::Camera>().backgroundColor = kSky;
        }
        return *render_;
    }
    SimulatedPlatform& platform() {
        if (!platform_) {
            platform_ = &SimulatedPlatform::Of(PlatformServices::Install(engine(), options_));
        }
        return *platform_;
    }
    SimulatedAdNetwork& ads() { return platform().simulatedAds(); }
    // A new engine on the same folders, with the settings as they are now.
    void Fresh() {
        Restart();
        // Both pointers lead into the engine that was just replaced. Clearing them makes the next
        // render() and platform() install again, and references a test took earlier must not be
        // used any more.
        render_ = nullptr;
        platform_ = nullptr;
    }

    // A full-screen ad of `format`, loaded; its events go to `j`.
    std::unique_ptr<FullscreenAd> LoadedAd(AdFormat format, Journal& j) {
        auto ad = ads().CreateFullscreenAd(format, "unit", Record(j));
        ad->Load();
        // ASSERT macros need a function returning void, so a timeout is recorded as a failure and
        // the unloaded ad is still returned.
        if (!StepUntil([&] { return ad->IsLoaded(); })) {
            ADD_FAILURE() << "the ad did not load";
        }
        return ad;
    }
    void InitAds() {
        Journal j;
        ads().Initialize([&j](const AdNetworkStatus&) { j.Add("init"); });
        // On a timeout this leaves only the helper; the calling test runs on, already marked as
        // failed.
        ASSERT_TRUE(StepUntil([&] { return j.size() == 1; }));
    }
    // Press and release are queued together, so the next step sees both in one frame.
    void Tap(engine::Vec2 at) {
        engine().input().Push(engine::InputEvent::Pointer(engine::InputEventKind::PointerDown, at));
        engine().input().Push(engine::InputEvent::Pointer(engine::InputEventKind::PointerUp, at));
    }
    static engine::Vec2 Centre(const engine::RectF& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

    engine::Color Pixel(engine::Vec2 at) {
        return render().ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    static constexpr engine::Color kSky{0.2F, 0.4F, 0.6F, 1};

  private:
    // Has to stay above the references into it, since members are initialised in the order they
    // are declared.
    PlatformOptions options_ = testing_support::RecordingPlatformOptions();

  protected:
    // What the services start with; set before the first use of platform().
    AdSettings& settings = options_.ads;
    AnalyticsSettings& analyticsSettings = options_.analytics;
    SocialSettings& socialSettings = options_.social;
    DesktopBridgeOptions& bridgeOptions = options_.bridge;

  private:
    engine::RenderSystem* render_ = nullptr;
    SimulatedPlatform* platform_ = nullptr;
};

// Compares red, green and blue and leaves alpha out. The tolerance is between 7 and 8 steps of an
// 8-bit channel: 0.40 against 0.42 passes, 0.40 against 0.44 does not.
inline ::testing::AssertionResult SameColor(engine::Color got, engine::Color want) {
    constexpr float kTolerance = 0.03F;
    if (std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
        std::abs(got.b - want.b) <= kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

}  // namespace platform_test

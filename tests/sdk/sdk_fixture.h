#pragma once

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/register_data.h"
#include "engine/core/files.h"
#include "engine/platform/simulated_platform.h"
#include "engine/render/render_system.h"
#include "engine/ui/register_ui.h"
#include "frame/sdk_event_dispatcher.h"
#include "sdk/ad_mgr.h"
#include "sdk/analytics_mgr.h"
#include "sdk/register_sdk.h"
#include "sdk/sdk_mgr.h"
#include "support/engine_fixture.h"
#include "support/platform_options.h"
#include "support/tables.h"

namespace sdk_test {

namespace fs = std::filesystem;
using namespace engine::platform;
using testing_support::HintTable;
using testing_support::LevelTable;

inline std::string Shipped(const std::string& file) {
    auto text = engine::ReadFile(fs::path(PONDHOP_SOURCE_ASSETS) / file);
    return text.value_or("");
}

// What listeners of one SDK event received, with the thread each call ran on.
struct Heard {
    std::vector<std::any> payloads;
    std::vector<std::thread::id> threads;
    std::size_t size() const { return payloads.size(); }
    bool lastBool() const { return std::any_cast<bool>(payloads.back()); }
};

// A headless engine with the renderer, the interface, data and SDK component types, the
// shipped SDK configuration and overlay, a level table of 40 levels, in scene "A", and the
// platform services with short latencies and a seed. Call Start() after choosing settings.
class SdkFixture : public testing_support::EngineFixture {
  protected:
    SdkFixture() {
        ads.latency = 0.01;
        ads.initLatency = 0;
        ads.interstitialCountdown = 0.1;  // 5 frames
        ads.rewardedCountdown = 0.2;      // 10 frames
        ads.seed = 11;
        mainThread = std::this_thread::get_id();
    }

    void SetUp() override {
        Asset("Scenes/A.json", R"({"objects": []})");
        Asset("Scenes/B.json", R"({"objects": []})");
        Asset("SdkConfig.json", Shipped("SdkConfig.json"));
        for (const char* file :
             {"Resources/SdkLoading.json", "Resources/Sprites/UI/Icon/Icon_AdLoading.svg"}) {
            Asset(file, Shipped(file));
        }
        Asset("Datas/LevelConfig.txt", LevelTable(40));
        Asset("Datas/LevelHint.txt", HintTable(40));
        Asset("Datas/Language.txt", Shipped("Datas/Language.txt"));
        Asset("appconfig.json", R"({"IsTestAd": true, "AdLoadCD": 60, "LogEnable": true})");
    }

    void Start() {
        engine::RenderSystem::Install(engine(), {.headless = true});
        engine::RegisterUiComponents(engine().components());
        RegisterDataComponents(engine().components());
        RegisterSdkComponents(engine().components());
        platform_ = &SimulatedPlatform::Of(PlatformServices::Install(engine(), options_));
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
    }

    // The facade with short timings, then InitSDK, until the ad network is initialised.
    void StartSdk(int rewardTimeOut = 1, int firstLoadCd = 2, int loadCd = 4) {
        SDKMgr& sdk = SDKMgr::Instance();
        sdk.m_RewardTimeOut = rewardTimeOut;
        sdk.m_AdFirstLoadCD = firstLoadCd;
        sdk.m_AdLoadCD = loadCd;
        SDKMgr::InitSDK();
        ASSERT_TRUE(StepUntil([&] { return Ads().snapshot().init; }));
    }

    SimulatedPlatform& platform() { return *platform_; }
    AdMgr& Ads() { return *SDKMgr::Instance().adMgr(); }
    AdMgr::Snapshot State() { return Ads().snapshot(); }

    // Records every dispatch of `name` from now on.
    Heard& Listen(const std::string& name) {
        auto& heard = heard_.emplace_back(std::make_unique<Heard>());
        Heard* h = heard.get();
        SDKEventDispatcher::Instance().AddEventListener(name, [h](std::any p) {
            h->payloads.push_back(std::move(p));
            h->threads.push_back(std::this_thread::get_id());
        });
        return *h;
    }

    float timeScale() { return engine().time().timeScale(); }

  private:
    PlatformOptions options_ = testing_support::RecordingPlatformOptions();

  protected:
    // What the services start with; set before Start().
    AdSettings& ads = options_.ads;
    AnalyticsSettings& analytics = options_.analytics;
    SocialSettings& social = options_.social;
    DesktopBridgeOptions& bridge = options_.bridge;
    std::thread::id mainThread;

  private:
    SimulatedPlatform* platform_ = nullptr;
    std::vector<std::unique_ptr<Heard>> heard_;
};

}  // namespace sdk_test

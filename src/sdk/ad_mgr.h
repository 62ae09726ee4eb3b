#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ad_network.h"
#include "sdk/ad_callback_inbox.h"
#include "sdk/ad_load_track.h"
#include "sdk/ad_types.h"
#include "sdk/rewarded_wait.h"

// Drives the ad network: one interstitial, one rewarded (also used for skip ads) and one
// banner, a load state each (AdLoadTrack), retry timers, the wait of a rewarded request
// (RewardedWait). The network's handlers run on its thread: they change the state under
// m_StateLock and put callback records into the two inboxes; the frame step hands the records
// to the callers on the main thread. Reached through the SDK facade only.
class AdMgr : public engine::Component {
  public:
    static constexpr const char* kLoadingTemplate = RewardedWait::kLoadingTemplate;
    static constexpr const char* kTestDevicesFile = "Test_DeviceIds.txt";

    AdMgr();
    ~AdMgr() override;

    void Init(int rewardTimeOut, int adfristLoadCd, int adLoadCd, bool testDevice,
              bool isShowBanner);

    void ShowInterstitialAd_SendEvent(ADInterstitialCallBack callBack);
    void ShowRewardedAd(ADRewardedCallBack callBack);
    void ShowSkipAd(ADRewardedCallBack callBack);

    void LoadInterstitialAd();
    void LoadRewardedAd();
    void LoadSkipAd();
    void LoadBannerAd();
    void ShowBannerAd();
    void CloseBannerAd();
    void ShowTestAdInspector();

    float LastClosedInterstitialAdTime() const;
    float LastClosedRewardedAdTime() const;
    float LastCloseAdTime() const;
    bool BannerLoaded() const;
    bool InterstitialAdLoaded() const;
    bool RewardedAdLoaded() const;
    bool RewardedAdLoading() const;

    // The slot choice by the playing level (also the progress store's change listener).
    void OnLevelChange();

    // A consistent look at the state, for tests and the debug panel.
    struct Snapshot {
        bool init = false;
        bool initing = false;
        bool showRewardAd = false;
        AdLoadState interstitial = AdLoadState::None;
        AdLoadState rewarded = AdLoadState::None;
        int curIntersAdID = -1;
        int curRewardAdID = -1;
        int curSkipAdID = -1;
        int interstitialFailTimes = 0;
        int rewardedFailTimes = 0;
        float curInterstitialAdCd = 0;
        float curRewardAdCd = 0;
        bool interTimerArmed = false;
        bool rewardTimerArmed = false;
        float interLoadTimer = 0;
        float rewardLoadTimer = 0;
        float rewardAdTimer = 0;
        float timeScaleBeforeAd = 1;
        bool hasRewardedAd = false;
        bool hasInterstitialAd = false;
        std::string rewardedUnit;
        std::string interstitialUnit;
        bool hasLoadingOverlay = false;
        bool state = true;
    };
    Snapshot snapshot() const;

    const std::vector<std::string>& InterstitialAdList() const { return m_InterstitialAdList; }
    const std::vector<std::string>& RewardedAdList() const { return m_RewardedAdList; }
    const std::vector<std::string>& SkipAdList() const { return m_SkipAdList; }
    const std::vector<std::string>& DeviceIds() const { return m_DeviceIds; }

  protected:
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

  private:
    using FullscreenAdPtr = std::unique_ptr<engine::platform::FullscreenAd>;
    using BannerPtr = std::unique_ptr<engine::platform::BannerAd>;

    engine::platform::AdNetwork* Network() const;
    void SetTestDevice();
    void MobileAdsInit();
    void AdInited();
    void LoadRewarded(const std::vector<std::string>& units, int slot);
    void RequestRewarded(ADRewardedCallBack callBack, bool skip);
    bool StepRewardedWait();
    void Dispatch(const char* name);
    template <class V>
    void Dispatch(const char* name, V value);

    engine::platform::FullscreenAdHandlers InterstitialHandlers();
    engine::platform::FullscreenAdHandlers RewardedHandlers(std::uint64_t serial);
    engine::platform::BannerHandlers BannerHandlers(std::uint64_t serial);

    // The frame step's parts, in their order.
    bool DeliverInterstitialRecord();
    void DeliverRewardedRecord();
    void AnnounceFocus();
    void StepRetryTimers(float dt);
    void StepLoadRequests();
    void BroadcastRewardState(float dt);
    engine::Time& Clock() const;

    // Main thread only.
    engine::Engine* m_Engine = nullptr;
    bool m_Initing = false;
    bool m_Init = false;
    bool m_IsShowBanner = false;
    bool m_ListensToLevel = false;
    RewardedWait m_Wait;  // m_ShowReawrdAD, the overlay, the timeout and the saved scale
    float m_CheckStateTimer = 0;
    bool m_State = true;
    bool m_SendFocusEvent = false;
    ADInterstitialCallBack m_ADInterstitialCallBack;
    ADRewardedCallBack m_ADRewardedCallBack;
    // Closes queued before a newer request took the callback, each with the callback of the
    // request it was shown for.
    std::deque<std::pair<RewardArg, ADRewardedCallBack>> m_EarlierCloses;
    std::vector<std::string> m_InterstitialAdList;
    std::vector<std::string> m_RewardedAdList;
    std::vector<std::string> m_SkipAdList;
    std::vector<std::string> m_DeviceIds;

    // Shared with the network's handlers.
    mutable std::mutex m_StateLock;
    bool m_GetReward = false;
    int m_CurIntersAdID = -1;
    int m_CurRewardAdID = -1;
    int m_CurSkipAdID = -1;
    bool m_LoadInters = false;
    bool m_LoadReward = false;
    AdLoadState m_InterstitialAdLoad = AdLoadState::None;
    AdLoadState m_RewardedAdLoad = AdLoadState::None;
    int m_InterstitialLoadFialTimes = 0;
    int m_RewardedLoadFialTimes = 0;
    float m_InterstitialLoadAdCd = 0;
    float m_RewardLoadAdCd = 0;
    float m_CurInterstitialAdCd = 0;
    float m_CurRewardAdCd = 0;
    bool m_StartUpInterLoadByCD = false;
    bool m_StartUpRewardLoadByCD = false;
    float m_InterLoadTimer = 0;
    float m_RewardLoadTimer = 0;
    float m_LastClosedInterstitialAdTime = -1000;
    float m_LastClosedRewardedAdTime = -1000;
    float m_LastCloseAdTime = -1000;
    bool m_BannerLoaded = false;
    FullscreenAdPtr m_InterstitialAd;
    FullscreenAdPtr m_RewardedAd;
    BannerPtr m_BannerView;
    std::uint64_t m_RewardedSerial = 0;  // which rewarded object the handlers may act for
    std::uint64_t m_BannerSerial = 0;

    // The game time of the current frame, for close times stamped on the network's thread.
    std::atomic<double> m_Now{0};

    AdLoadTrack m_InterstitialTrack{
        m_InterstitialAdLoad,  m_InterstitialLoadFialTimes, m_InterstitialLoadAdCd,
        m_CurInterstitialAdCd, m_StartUpInterLoadByCD,      m_InterLoadTimer,
        m_LoadInters};
    AdLoadTrack m_RewardedTrack{m_RewardedAdLoad, m_RewardedLoadFialTimes, m_RewardLoadAdCd,
                                m_CurRewardAdCd,  m_StartUpRewardLoadByCD, m_RewardLoadTimer,
                                m_LoadReward};

    AdCallbackInbox<InterstitialAdCallBack> m_ADInterstitialCallBack_Queue;
    AdCallbackInbox<RewardArg> m_ADRewardedCallBack_Queue;
};

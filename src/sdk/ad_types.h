#pragma once

#include <cstdint>
#include <functional>

enum class AdLoadState : std::int32_t {
    None = 0,
    NoLoad = 1,
    Loading = 2,
    Loaded = 3,
    Showing = 4
};

enum class InterstitialAdCallBack : std::int32_t {
    NotInit = 0,
    OnNotLoaded = 2,
    OnAdClosed = 3,
    FailedToShow = 4,
};

enum class RewardAdCallBack : std::int32_t {
    NotInit = 0,
    OnNoLoadedTimeOut = 1,
    OnAdFailToLoad = 2,
    OnAdClosed = 3,
    OnAdFailedToShow = 4,
};

// Log labels only: a log line is the value's name.
enum class InterstitialAdEvent : std::int32_t {
    Interstitial_Load,
    Interstitial_Show,
    Interstitial_Loaded,
    Interstitial_Closed,
    Interstitial_FailedToLoad,
    Interstitial_Opening,
    Interstitial_PaidEvent,
    Interstitial_FailedToShow,
    Interstitial_DidRecordImpression,
};

enum class RewardedAdEvent : std::int32_t {
    RewardedAd_Load,
    RewardedAd_OutTime,
    RewardedAd_Show,
    RewardedAd_Loaded,
    RewardedAd_Closed,
    RewardedAd_FailedToShow,
    RewardedAd_FailedToLoad,
    RewardedAd_Opening,
    RewardedAd_PaidEvent,
    RewardedAd_UserEarnedReward,
    RewardedAd_DidRecordImpression,
};

const char* ToString(AdLoadState value);
const char* ToString(InterstitialAdCallBack value);
const char* ToString(RewardAdCallBack value);
const char* ToString(InterstitialAdEvent value);
const char* ToString(RewardedAdEvent value);

// What callers hand in; either may be empty. `reward` is true only when the ad was watched
// far enough for the network to grant the reward.
using ADInterstitialCallBack = std::function<void(InterstitialAdCallBack callback)>;
using ADRewardedCallBack = std::function<void(RewardAdCallBack callback, bool reward)>;

// A rewarded callback waiting in its queue.
struct RewardArg {
    RewardAdCallBack m_RewardAdCallBack = RewardAdCallBack::NotInit;
    bool m_Rewarded = false;
};

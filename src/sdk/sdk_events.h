#pragma once

#include <array>

#include "data/global_mgr.h"
#include "frame/sdk_event_dispatcher.h"

// Every event sent on SDKEventDispatcher (all by the SDK layer but "Vibrate"). The first eight are
// the dispatcher's own constants; the others are plain keys of the same map.
namespace SdkEvents {

inline constexpr const char* AdMgrInited = SDKEventDispatcher::AdMgrInited;      // the AdMgr*
inline constexpr const char* GMEnable = SDKEventDispatcher::GMEnable;            // none
inline constexpr const char* LOG_Enable = SDKEventDispatcher::LOG_Enable;        // bool true
inline constexpr const char* AdShow = SDKEventDispatcher::AdShow;                // bool
inline constexpr const char* PauseAllAudio = SDKEventDispatcher::PauseAllAudio;  // bool; unsent
inline constexpr const char* ApplicationFocus = SDKEventDispatcher::ApplicationFocus;  // none
inline constexpr const char* BannerLoaded = SDKEventDispatcher::BannerLoaded;          // none
inline constexpr const char* RewardLoaded = SDKEventDispatcher::RewardLoaded;          // bool
inline constexpr const char* LoadInterstitialAd = "LoadInterstitialAd";                // none
inline constexpr const char* LoadRewardAd = "LoadRewardAd";                            // none
inline constexpr const char* UpdatePushToken = "UpdatePushToken";  // std::string token
inline constexpr const char* ShareSuccess = "ShareSuccess";        // none
// From the data layer, which cannot call the facade above it: the facade vibrates.
inline constexpr const char* Vibrate = GlobalMgr::kVibrateEvent;  // std::int32_t duration

inline constexpr std::array<const char*, 13> kCatalogue{
    AdMgrInited,     GMEnable,         BannerLoaded, LOG_Enable,         AdShow,
    PauseAllAudio,   ApplicationFocus, RewardLoaded, LoadInterstitialAd, LoadRewardAd,
    UpdatePushToken, ShareSuccess,     Vibrate};

}  // namespace SdkEvents

/*
 * Names the text keys that senders and listeners on the SDK dispatcher share; each constant's
 * value equals its own identifier, so code that uses the constant and code that uses the literal
 * string reach the same listeners.
 */
#pragma once

#include <any>
#include <string>

#include "frame/dispatcher_base.h"

// SDK-layer events: text keys, any value or none as the argument.
class SDKEventDispatcher : public DispatcherBase<SDKEventDispatcher, std::any, std::string> {
  public:
    static constexpr const char* AdMgrInited = "AdMgrInited";
    static constexpr const char* GMEnable = "GMEnable";
    static constexpr const char* LOG_Enable = "LOG_Enable";
    static constexpr const char* AdShow = "AdShow";
    static constexpr const char* PauseAllAudio = "PauseAllAudio";
    static constexpr const char* ApplicationFocus = "ApplicationFocus";
    static constexpr const char* BannerLoaded = "BannerLoaded";
    static constexpr const char* RewardLoaded = "RewardLoaded";
};

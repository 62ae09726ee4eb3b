#pragma once

#include <cstdint>
#include <functional>

#include "sdk/ad_types.h"

class GameMgr;

// The answer to a rewarded request of a level run (the hint's or the skip's). It acts for the
// run that asked only, and not once that run is won or being left: the close of an ad that was
// up while the win moved on must not move on again from the next level. An answer without an
// ad is logged each time and told to the player once per request (later ones are background
// reloads failing, which the player did not ask about).
struct RewardedAnswer {
    static constexpr std::int32_t kNoVideoTextId = 33;
    static constexpr const char* kNoAd = "无广告";

    // `onReward` runs on a close with reward, with the run that asked; `step` names the request
    // in the log.
    static ADRewardedCallBack For(GameMgr& run, const char* step,
                                  std::function<void(GameMgr&)> onReward);
};

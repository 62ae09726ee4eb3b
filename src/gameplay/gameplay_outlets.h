#pragma once

#include <cstdint>
#include <functional>

#include "sdk/ad_types.h"

namespace engine {
class Engine;
}

// Where the level's code reaches out of the game: interstitials, vibration and level reports.
// One per engine (an engine service), made on first use with the real SDK facade and reporter;
// tests replace the members to watch the calls.
struct GameplayOutlets {
    std::function<void(ADInterstitialCallBack)> showInterstitial;
    std::function<void(int)> vibrate;
    std::function<void(std::int32_t, std::int32_t, std::int32_t)> sendLevelPoint;

    static GameplayOutlets& Of(engine::Engine& engine);
    static GameplayOutlets& Current();

    // Vibrates for `time` when the player's vibration setting is on.
    void VibrateIfOn(int time) const;
};

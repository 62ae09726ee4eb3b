/*
 * Creates an engine's outlets on first request, wires them to the SDK and the report sender, and
 * stores them in the engine's services. Later requests return the same object, so a member
 * replaced on it affects later callers too.
 */
#include "gameplay/gameplay_outlets.h"

#include <memory>

#include "data/player_data_mgr.h"
#include "engine/core/engine.h"
#include "gameplay/level_reports.h"
#include "sdk/sdk_mgr.h"

GameplayOutlets& GameplayOutlets::Of(engine::Engine& engine) {
    if (auto* found = engine.services().Find<GameplayOutlets>()) {
        return *found;
    }
    auto made = std::make_unique<GameplayOutlets>();
    made->showInterstitial = [](ADInterstitialCallBack callBack) {
        SDKMgr::ShowInterstitialAd(std::move(callBack));
    };
    made->vibrate = [](int time) { SDKMgr::Vibrator(time); };
    made->sendLevelPoint = [](std::int32_t levelid, std::int32_t type, std::int32_t count) {
        SendEventLevelPoint(levelid, type, count);
    };
    return engine.services().Provide(std::move(made));
}

GameplayOutlets& GameplayOutlets::Current() {
    return Of(engine::Engine::Current());
}

void GameplayOutlets::VibrateIfOn(int time) const {
    // The setting is read on each call, so a change applies at once. Calling an empty
    // std::function would throw, hence the second test.
    if (PlayerDataMgr::Instance().setttings.vibrationIsOn && vibrate) {
        vibrate(time);
    }
}

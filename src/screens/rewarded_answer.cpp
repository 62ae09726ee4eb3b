/*
 * Builds the callback that turns an ad's result into a reward for the run that asked, or into a
 * notice that there is no ad.
 */
#include "screens/rewarded_answer.h"

#include <memory>
#include <utility>

#include "data/language_mgr.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "gameplay/game_mgr.h"
#include "sdk/sdk_mgr.h"

ADRewardedCallBack RewardedAnswer::For(GameMgr& run, const char* step,
                                       std::function<void(GameMgr&)> onReward) {
    engine::Ref<GameMgr> asked(&run);
    // Shared, so that copies of the callback have one flag between them and the notice shows once.
    // The step's text is held by pointer and must outlive the callback.
    auto told = std::make_shared<bool>(false);
    return [asked, step, onReward = std::move(onReward), told](RewardAdCallBack code, bool reward) {
        GameMgr* gm = asked.get();
        if (!gm || !gm->TakesPlayerStep(step)) {
            return;
        }
        if (code == RewardAdCallBack::OnAdClosed) {
            if (reward && onReward) {
                onReward(*gm);
            }
            return;
        }
        engine::Debug::Log(kNoAd);
        if (!std::exchange(*told, true)) {
            SDKMgr::ShowTost(Language::LanguageMgr::GetLanguageText(kNoVideoTextId));
        }
    };
}

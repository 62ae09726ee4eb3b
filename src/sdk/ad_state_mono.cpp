/*
 * Reads the rewarded ad's state from the facade in Awake and Start, then follows RewardLoaded
 * events until OnDestroy, with each path ending in SetLoading.
 */
#include "sdk/ad_state_mono.h"

#include "engine/core/fields.h"
#include "frame/sdk_event_dispatcher.h"
#include "sdk/sdk_mgr.h"

void AdStateMono::Fields(engine::FieldTable& t) {
    t.Add("m_LoadingGo", &AdStateMono::m_LoadingGo);
}

void AdStateMono::Awake() {
    SDKEventDispatcher::Instance().AddEventListener(SDKEventDispatcher::RewardLoaded,
                                                    {this, &AdStateMono::OnRewardLoaded});
    // Already here, so that a screen made during a frame is not drawn once in its layout's
    // state before Start.
    Refresh();
}

void AdStateMono::Start() {
    Refresh();
}

void AdStateMono::OnDestroy() {
    SDKEventDispatcher::Instance().RemoveEventListener(SDKEventDispatcher::RewardLoaded,
                                                       {this, &AdStateMono::OnRewardLoaded});
}

void AdStateMono::OnRewardLoaded(std::any p) {
    // A payload of another type than bool gives null here and leaves the badge as it was.
    if (const bool* loaded = std::any_cast<bool>(&p)) {
        // False alone does not show the badge: without a load under way it is hidden.
        SetLoading(!*loaded && SDKMgr::RewardAdLoading());
    }
}

void AdStateMono::Refresh() {
    SetLoading(!SDKMgr::RewardAdLoaded() && SDKMgr::RewardAdLoading());
}

void AdStateMono::SetLoading(bool loading) {
    // A screen may leave the badge unset.
    if (m_LoadingGo) {
        m_LoadingGo->SetActive(loading);
    }
}

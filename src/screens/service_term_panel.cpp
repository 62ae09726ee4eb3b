/*
 * Shows the terms with a pop-in and a pulsing accept button, opens the two documents through
 * SDKMgr, and on acceptance hands over to the loading screen. ShowMe must find the controls first,
 * since the pulse and the listeners use them.
 */
#include "screens/service_term_panel.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "frame/ui_manager.h"
#include "screens/login_panel.h"
#include "sdk/sdk_mgr.h"

void ServiceTermPanel::ShowMe() {
    termsOfUseBtn = GetControl<engine::Button>("TermsOfUseBtn");
    privacyPolicyBtn = GetControl<engine::Button>("PrivacyPolicyBtn");
    acceptBtn = GetControl<engine::Button>("AcceptBtn");
    bg = GetControl<engine::Image>("BG");
    serviceBG = GetControl<engine::Image>("ServiceBG");
    canvasGroup = GetComponent<engine::CanvasGroup>();
    // A missing control ends the set-up before any listener is added. BG is not required, as
    // nothing here uses it.
    if (!termsOfUseBtn || !privacyPolicyBtn || !acceptBtn || !serviceBG || !canvasGroup) {
        engine::Debug::LogError(
            "ServiceTermPanel needs TermsOfUseBtn, PrivacyPolicyBtn, AcceptBtn, ServiceBG and "
            "its own CanvasGroup");
        return;
    }
    // Set before the tween, which grows the box from 0.3 to full size in one second.
    serviceBG->transform().SetLocalScale({0.3F, 0.3F, 0.3F});
    tweenList.push_back(
        engine::DoScale(serviceBG->transform(), 1.0F, 1.0F).SetEase(engine::Ease::OutBack));
    Pulse();
    termsOfUseBtn->onClick.AddListener({this, &ServiceTermPanel::TermsOfUseOnClick});
    privacyPolicyBtn->onClick.AddListener({this, &ServiceTermPanel::PrivacyPolicyOnClick});
    acceptBtn->onClick.AddListener({this, &ServiceTermPanel::AcceptOnClick});
}

// The old pulse leaves tweenList before the new one enters, so restarts do not make the list grow.
void ServiceTermPanel::Pulse() {
    // Whole pulses, so that the button rests at its own size.
    std::erase(tweenList, pulse);
    // Yoyo counts each way as a loop: 3 pulses are 6 loops of 0.45 s, 2.7 s in all.
    pulse = engine::DoScale(acceptBtn->transform(), 1.2F, 0.45F)
                .SetEase(engine::Ease::Linear)
                .SetLoops(2 * kPulses, engine::LoopType::Yoyo);
    tweenList.push_back(pulse);
}

void ServiceTermPanel::Update() {
    // A touch during a running pulse is ignored, so two pulses never scale the button at once.
    if (acceptBtn && !pulse.IsActive() && engine::Engine::Current().input().GetPointerDown()) {
        Pulse();
    }
}

void ServiceTermPanel::TermsOfUseOnClick() {
    SDKMgr::ShowTermsOfService();
}

void ServiceTermPanel::PrivacyPolicyOnClick() {
    SDKMgr::ShowPrivacy();
}

void ServiceTermPanel::AcceptOnClick() {
    // A second tap, before the panel goes, does nothing.
    if (canvasGroup) {
        canvasGroup->interactable = false;
        canvasGroup->blocksRaycasts = false;
    }
    // The terms go once the loading screen is up over them: no frame shows neither.
    UIManager::Instance().ShowPanel<LoginPanel>(
        "LoginPanel", E_UI_Layer::Mid,
        [](LoginPanel* /*loading*/) { UIManager::Instance().HidePanel("ServiceTermPanel"); });
}

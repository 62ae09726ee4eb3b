#include "screens/login_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frame/event_center.h"
#include "frame/music_mgr.h"
#include "frame/ui_manager.h"
#include "net/game_net_work_http.h"
#include "screens/init_ctrl.h"

void LoginPanel::ShowMe() {
    BasePanel::ShowMe();
    MusicMgr::Instance().PlayBkMusic("BGM");
    progressImg = GetControl<engine::Image>("ProgressImg");
    progressTxt = GetControl<engine::Text>("ProgressTxt");
    bg = GetControl<engine::Image>("BG");
    markImg = GetControl<engine::Image>("MarkImg");
    if (!progressImg || !progressTxt || !markImg) {
        engine::Debug::LogError("LoginPanel needs ProgressImg, ProgressTxt and MarkImg");
    }
    if (progressImg) {
        // A component entry's "type" names the component, so content cannot set this one.
        progressImg->type = engine::ImageType::Filled;
        // The first frame, drawn before any frame step, shows the bar's text too.
        Show(progressImg->fillAmount());
    }
    EventCenter::Instance().AddEventListener<float>(EventName::LoginProgress,
                                                    {this, &LoginPanel::UpdateLoginProgress});
    listening_ = true;
    if (InitCtrl* ctrl = engine::FindObjectOfType<InitCtrl>()) {
        ctrl->StartUp();
    } else {
        engine::Debug::LogError("LoginPanel: no InitCtrl in the scene");
    }
    GameNetWorkHttp::SendEventLoadGame(2);
}

void LoginPanel::HideMe() {
    BasePanel::HideMe();
    StopListening();
}

void LoginPanel::OnDestroy() {
    StopListening();
}

void LoginPanel::StopListening() {
    // The flag lets HideMe and OnDestroy both call this while the listener is removed once.
    if (listening_) {
        EventCenter::Instance().RemoveEventListener<float>(
            EventName::LoginProgress, {this, &LoginPanel::UpdateLoginProgress});
        listening_ = false;
    }
}

void LoginPanel::UpdateLoginProgress(float progress) {
    currentProgress_ = progress;
}

void LoginPanel::HideOnceSceneIsUp() {
    leavingAt_ = engine::Engine::Current().scenes().loadCount();
    // The new scene's panels go on the middle layer and are placed under the loading screen.
    if (engine::Transform* top = UIManager::Instance().GetLayerFather(E_UI_Layer::Top)) {
        transform().SetParent(top, false);
    }
}

void LoginPanel::HandOver() {
    if (!leavingAt_ || waitingForPanels_ ||
        engine::Engine::Current().scenes().loadCount() == *leavingAt_) {
        return;
    }
    // The new scene's first frame has run its first steps, and with them the requests for the
    // panels it shows.
    waitingForPanels_ = true;
    engine::Ref<LoginPanel> self = this;
    UIManager::Instance().WhenPanelsPlaced(engine::Action([self] {
        if (self) {
            UIManager::Instance().HidePanel("LoginPanel");
        }
    }));
}

void LoginPanel::Update() {
    HandOver();
    if (!progressImg) {
        return;
    }
    float dt = engine::Engine::Current().time().deltaTime();
    float f = progressImg->fillAmount();
    f += (currentProgress_ - f) * std::clamp(2 * dt, 0.0F, 1.0F);
    Show(f);
}

void LoginPanel::Show(float f) {
    progressImg->SetFillAmount(f);
    if (progressTxt) {
        // Halves go to the even neighbour.
        progressTxt->SetText(std::to_string(static_cast<int>(std::nearbyint(f * 100))) + "%");
    }
    if (markImg) {
        if (auto* bar = progressImg->rectTransform(); bar && markImg->rectTransform()) {
            markImg->rectTransform()->SetAnchoredPosition({bar->rect().w * f, 0});
        }
    }
}

/*
 * Connects the pause menu's four buttons. Resume and restart are passed on to the GamePanel, which
 * does the actual work; options opens the settings above or below other panels by layer, and exit
 * clears the panels and returns to the level select scene.
 */
#include "screens/pause_panel.h"

#include "engine/core/log.h"
#include "frame/music_mgr.h"
#include "frame/scenes_mgr.h"
#include "frame/ui_manager.h"
#include "gameplay/level_reports.h"
#include "net/game_net_work_http.h"
#include "screens/game_panel.h"
#include "screens/setting_panel.h"

namespace {

// Looked up at each click instead of being stored, so no pointer is kept past the panel's life.
// Callers test for null.
GamePanel* Hud() {
    return UIManager::Instance().GetPanel<GamePanel>("GamePanel");
}

}  // namespace

void PausePanel::ShowMe() {
    resumeBtn = GetControl<engine::Button>("ResumeBtn");
    optionBtn = GetControl<engine::Button>("OptionBtn");
    restartBtn = GetControl<engine::Button>("RestartBtn");
    exitBtn = GetControl<engine::Button>("ExitBtn");
    // All or none: with one button missing, no listener is attached.
    if (!resumeBtn || !optionBtn || !restartBtn || !exitBtn) {
        engine::Debug::LogError("PausePanel needs ResumeBtn, OptionBtn, RestartBtn and ExitBtn");
        return;
    }
    resumeBtn->onClick.AddListener({this, &PausePanel::ResumeBtnOnClick});
    optionBtn->onClick.AddListener({this, &PausePanel::OptionBtnOnClick});
    restartBtn->onClick.AddListener({this, &PausePanel::RestartBtnOnClick});
    exitBtn->onClick.AddListener({this, &PausePanel::ExitBtnOnClick});
}

void PausePanel::HideMe() {
    BasePanel::HideMe();
}

void PausePanel::ResumeBtnOnClick() {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    if (GamePanel* hud = Hud()) {
        hud->PlayBtnOnClick();
    }
}

void PausePanel::OptionBtnOnClick() {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    // The level select opens the same panel on the Mid layer; here it goes to Bot.
    UIManager::Instance().ShowPanel<SettingPanel>("SettingPanel", E_UI_Layer::Bot);
}

void PausePanel::RestartBtnOnClick() {
    if (GamePanel* hud = Hud()) {
        // The report goes out before the restart is asked for; without a GamePanel neither
        // happens.
        GameNetWorkHttp::SendEventLevelPoint(hud->LevelID(), LevelReportType::Restart, 1);
        hud->RestartBtnOnClick();
    }
}

void PausePanel::ExitBtnOnClick() {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    UIManager::Instance().HideAllPanel();
    ScenesMgr::Instance().LoadSceneTransition("SelectScene", {});
}

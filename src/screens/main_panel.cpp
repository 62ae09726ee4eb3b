/*
 * Runs the level select: it gathers the strip's cells, scrolls to the level being played and
 * connects the buttons. Update moves the strip while an edge flag is set; the flags come from the
 * pointer handlers in the header. The exit button only opens a dialog, whose confirm button quits
 * and whose cancel button closes it again.
 */
#include "screens/main_panel.h"

#include "data/player_data_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "frame/music_mgr.h"
#include "frame/ui_manager.h"
#include "screens/select_cell.h"
#include "screens/setting_panel.h"

void MainPanel::ShowMe() {
    BasePanel::ShowMe();
    exitBtn = GetControl<engine::Button>("ExitBtn");
    confirmBtn = GetControl<engine::Button>("ConfirmBtn");
    cancelBtn = GetControl<engine::Button>("CancelBtn");
    settingBtn = GetControl<engine::Button>("SettingBtn");
    if (auto* dialog = GetControl<engine::Image>("ExitPanel")) {
        exitPanel = &dialog->gameObject();
    }
    scroll = GetControl<engine::ScrollRect>("Scroll View");
    content = scroll ? scroll->content.get() : nullptr;
    // With one of these missing no listener is attached and the cell list is left as it was.
    // Without content, Update does nothing either.
    if (!exitBtn || !confirmBtn || !cancelBtn || !settingBtn || !exitPanel || !content) {
        engine::Debug::LogError(
            "MainPanel needs ExitBtn, ConfirmBtn, CancelBtn, SettingBtn, the image ExitPanel "
            "and the scroll view \"Scroll View\" with its content");
        return;
    }
    cells.clear();
    for (engine::Transform* child : content->children()) {
        // Children without a SelectCell are passed over.
        if (auto* cell = child->gameObject().GetComponent<SelectCell>()) {
            cells.emplace_back(cell);
        }
    }
    std::int32_t playing = PlayerDataMgr::Instance().saveData.playingLevelID;
    for (const auto& ref : cells) {
        SelectCell* cell = ref.get();
        if (cell && cell->ID == playing) {
            if (engine::RectTransform* rect = cell->rectTransform()) {
                engine::Vec2 at = content->anchoredPosition();
                // Moving the content by the cell's negated x brings that cell to the strip's
                // origin: a cell at x = 600 puts the content at -600. The height is kept, and
                // without a matching cell the strip stays put.
                content->SetAnchoredPosition({-rect->anchoredPosition().x, at.y});
            }
        }
    }
    exitPanel->SetActive(false);
    exitBtn->onClick.AddListener({this, &MainPanel::ExitBtnOnClick});
    confirmBtn->onClick.AddListener({this, &MainPanel::ConfirmBtnOnClick});
    cancelBtn->onClick.AddListener({this, &MainPanel::CancelBtnOnClick});
    settingBtn->onClick.AddListener({this, &MainPanel::SettingBtnOnClick});
    engine::Debug::Log("Show Main");
}

bool MainPanel::ExitDialogShown() const {
    return exitPanel && exitPanel->activeSelf();
}

void MainPanel::Update() {
    if (!content) {
        return;
    }
    // Scaled by frame time, so the speed does not depend on the frame rate: 500 units a second at
    // dt 0.02 is 10 units.
    float step = kEdgeSpeed * engine::Engine::Current().time().deltaTime();
    engine::Vec2 at = content->anchoredPosition();
    // The left edge moves the content right, and the reverse. With both flags set the two steps
    // cancel out.
    if (moveLeft) {
        at.x += step;
    }
    if (moveRight) {
        at.x -= step;
    }
    // Written only while an edge is held, so at other times the position is left to the scroll
    // view.
    if (moveLeft || moveRight) {
        content->SetAnchoredPosition(at);
    }
}

void MainPanel::ExitBtnOnClick() {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    if (exitPanel) {
        exitPanel->SetActive(true);
    }
}

void MainPanel::ConfirmBtnOnClick() {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    engine::Engine::Current().Quit(0);
}

void MainPanel::CancelBtnOnClick() {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    if (exitPanel) {
        exitPanel->SetActive(false);
    }
}

void MainPanel::SettingBtnOnClick() {
    UIManager::Instance().ShowPanel<SettingPanel>("SettingPanel", E_UI_Layer::Mid);
}

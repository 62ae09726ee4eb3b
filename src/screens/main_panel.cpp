/*
 * Sets up and drives a sideways strip of level cells and the buttons around it. ShowMe looks up
 * the controls, gathers the cells, fits the content to them, brings the cell of the level being
 * played into view and attaches the button handlers. Update then slides the content while just one
 * edge flag is held, and TapCellAt finds the cell under a tap by its screen rectangle.
 */
#include "screens/main_panel.h"

#include <algorithm>
#include <string>

#include "data/player_data_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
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
    // Returning here leaves the buttons without handlers; the steps below use these controls
    // without testing them again.
    if (!exitBtn || !confirmBtn || !cancelBtn || !settingBtn || !exitPanel || !content) {
        engine::Debug::LogError(
            "MainPanel needs ExitBtn, ConfirmBtn, CancelBtn, SettingBtn, the image ExitPanel "
            "and the scroll view \"Scroll View\" with its content");
        return;
    }
    cells.clear();
    for (engine::Transform* child : content->children()) {
        if (auto* cell = child->gameObject().GetComponent<SelectCell>()) {
            cells.emplace_back(cell);
        }
    }
    // This comes before the centring below, because it changes the cells' positions that the
    // centring reads.
    FitContentToCells();
    std::int32_t playing = PlayerDataMgr::Instance().saveData.playingLevelID;
    for (const auto& ref : cells) {
        SelectCell* cell = ref.get();
        // An ID that no cell has leaves the strip where it was. A cell at x 960 puts the content
        // at x -960, which cancels the cell's own offset.
        if (cell && cell->ID == playing) {
            if (engine::RectTransform* rect = cell->rectTransform()) {
                engine::Vec2 at = content->anchoredPosition();
                content->SetAnchoredPosition({-rect->anchoredPosition().x, at.y});
            }
        }
    }
    // A cell near an end of the strip is shown with the strip at that end, not centred over
    // an empty half.
    scroll->MoveInsideBounds();
    if (auto* stars = GetControl<engine::Text>("StarTxt")) {
        stars->SetText(std::to_string(PlayerDataMgr::Instance().saveData.starAmount));
    }
    exitPanel->SetActive(false);
    exitBtn->onClick.AddListener({this, &MainPanel::ExitBtnOnClick});
    confirmBtn->onClick.AddListener({this, &MainPanel::ConfirmBtnOnClick});
    cancelBtn->onClick.AddListener({this, &MainPanel::CancelBtnOnClick});
    settingBtn->onClick.AddListener({this, &MainPanel::SettingBtnOnClick});
    engine::Debug::Log("Show Main");
}

void MainPanel::FitContentToCells() {
    float first = 0;
    float last = 0;
    bool any = false;
    for (const auto& ref : cells) {
        if (engine::RectTransform* rect = ref ? ref->rectTransform() : nullptr) {
            float x = rect->anchoredPosition().x;
            first = any ? std::min(first, x) : x;
            last = any ? std::max(last, x) : x;
            any = true;
        }
    }
    // Without a placed cell the formulas below would still shift the content and give it a width
    // of two bare margins.
    if (!any) {
        return;
    }
    // The content's left edge moves to a margin before the first cell; the cells, placed from
    // that edge, move back by as much, so that nothing moves on the screen.
    float shift = first - kStripMargin;
    // Cells at 100, 400 and 700 give a shift of 100 - 360 = -260: they move to 360, 660 and 960,
    // the content moves by -260, and its width becomes 600 + 720 = 1320. A second run finds the
    // first cell at 360, so the shift is 0 and nothing changes.
    for (const auto& ref : cells) {
        if (engine::RectTransform* rect = ref ? ref->rectTransform() : nullptr) {
            engine::Vec2 at = rect->anchoredPosition();
            rect->SetAnchoredPosition({at.x - shift, at.y});
        }
    }
    engine::Vec2 at = content->anchoredPosition();
    content->SetAnchoredPosition({at.x + shift, at.y});
    engine::Vec2 size = content->sizeDelta();
    content->SetSizeDelta({last - first + 2 * kStripMargin, size.y});
}

void MainPanel::TapCellAt(engine::Vec2 screen) {
    for (const auto& ref : cells) {
        engine::RectTransform* rect = ref ? ref->rectTransform() : nullptr;
        if (!rect) {
            continue;
        }
        engine::RectF r = rect->screenRect();
        // The right and bottom limits are exclusive, so a tap on the border between two touching
        // cells goes to one of them. Where cells overlap, the first in the list gets it.
        if (screen.x >= r.x && screen.x < r.x + r.w && screen.y >= r.y && screen.y < r.y + r.h) {
            ref->OnClick();
            return;
        }
    }
}

bool MainPanel::ExitDialogShown() const {
    return exitPanel && exitPanel->activeSelf();
}

void MainPanel::Update() {
    if (!content || moveLeft == moveRight) {
        return;  // no edge held, or both: they cancel out
    }
    // Scaling by the frame time keeps the speed the same at any frame rate: a frame of 0.02
    // seconds moves the strip 10 units.
    float step = kEdgeSpeed * engine::Engine::Current().time().deltaTime();
    engine::Vec2 now = content->anchoredPosition();
    engine::Vec2 to{now.x + (moveLeft ? step : -step), now.y};
    // A held edge moves the strip up to its end, never past it.
    if (scroll) {
        // The offset is worked out for the intended move before it is applied, so the correction
        // lands in the same frame and no overshoot is drawn.
        to += scroll->CalculateOffset(to - now);
    }
    content->SetAnchoredPosition(to);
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

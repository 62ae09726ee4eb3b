#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "frame/base_panel.h"

class SelectCell;

// The level select: a strip of level cells that scrolls sideways (also while an edge area is
// held) and rests within its cells, the stars so far, the exit button with its dialog, and the
// settings button.
class MainPanel : public BasePanel {
  public:
    // Canvas units a second the strip moves while an edge area is held.
    static constexpr float kEdgeSpeed = 500;
    // Canvas units the strip reaches past the centres of its first and last cells: enough to
    // keep an end cell clear of the edge area over it.
    static constexpr float kStripMargin = 360;

    void ShowMe() override;

    void ExitBtnOnClick();
    void ConfirmBtnOnClick();
    void CancelBtnOnClick();
    void SettingBtnOnClick();

    // Bound by the template's edge areas (pointer enters and leaves).
    void EnterLeftArea() { moveLeft = true; }
    void ExitLeftArea() { moveLeft = false; }
    void EnterRightArea() { moveRight = true; }
    void ExitRightArea() { moveRight = false; }
    // A tap at `screen` (game-view pixels) that an edge area took: the cell there gets it.
    void TapCellAt(engine::Vec2 screen);

    const std::vector<engine::Ref<SelectCell>>& Cells() const { return cells; }
    engine::RectTransform* Content() const { return content.get(); }
    bool ExitDialogShown() const;

  protected:
    void Update() override;

  private:
    // Makes the content span its cells and a margin, so that the strip comes to rest on them.
    void FitContentToCells();

    engine::Ref<engine::Button> exitBtn, confirmBtn, cancelBtn, settingBtn;
    engine::Ref<engine::GameObject> exitPanel;
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::RectTransform> content;
    std::vector<engine::Ref<SelectCell>> cells;
    bool moveLeft = false;
    bool moveRight = false;
};

#pragma once

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "frame/base_panel.h"

// The pause menu: resume, options (the settings screen), restart and leave the level.
class PausePanel : public BasePanel {
  public:
    void ShowMe() override;
    void HideMe() override;
    void ResumeBtnOnClick();
    void OptionBtnOnClick();
    void RestartBtnOnClick();
    void ExitBtnOnClick();

  private:
    engine::Ref<engine::Button> resumeBtn, optionBtn, restartBtn, exitBtn;
};

#pragma once

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frame/base_panel.h"

// The level's hint in the player's language, with a skip and a close button.
class HintPanel : public BasePanel {
  public:
    void ShowMe() override;
    void InitializeHint();
    void SkipBtnOnClick();
    void CloseBtnOnClick();

  private:
    engine::Ref<engine::Button> skipBtn, closeBtn;
    engine::Ref<engine::Text> hintTxt;
};

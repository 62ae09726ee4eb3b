#pragma once

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "frame/base_panel.h"

// The terms screen of the first run: the two documents and the accept button.
class ServiceTermPanel : public BasePanel {
  public:
    void ShowMe() override;
    void TermsOfUseOnClick();
    void PrivacyPolicyOnClick();
    void AcceptOnClick();

  private:
    engine::Ref<engine::Button> termsOfUseBtn, privacyPolicyBtn, acceptBtn;
    engine::Ref<engine::Image> bg, serviceBG;
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

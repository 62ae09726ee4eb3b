#pragma once

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "frame/base_panel.h"

// The terms screen of the first run: the two documents and the accept button. The button
// pulses a few times, then rests until the player touches the screen again, so that a phone
// left on this screen stops drawing.
class ServiceTermPanel : public BasePanel {
  public:
    // Pulses of the accept button (out to 1.2 and back) each time it is started.
    static constexpr int kPulses = 3;

    void ShowMe() override;
    void TermsOfUseOnClick();
    void PrivacyPolicyOnClick();
    void AcceptOnClick();

  protected:
    void Update() override;

  private:
    void Pulse();

    engine::Tween pulse;
    engine::Ref<engine::Button> termsOfUseBtn, privacyPolicyBtn, acceptBtn;
    engine::Ref<engine::Image> bg, serviceBG;
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

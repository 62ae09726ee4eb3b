#pragma once

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "frame/base_panel.h"

// The settings screen: music, sound effects and vibration switches, the two documents, and
// the back button, which alone stores the switches.
class SettingPanel : public BasePanel {
  public:
    void ShowMe() override;
    void TurnBGMOnOff(bool isOn);
    void TurnSFXOnOff(bool isOn);
    void TurnVibrationOnOff(bool isOn);
    void Back();
    void TermsOfUseOnClick();
    void PrivacyPolicyOnClick();

  private:
    engine::Ref<engine::Toggle> bgmToggle, sfxToggle, vibrationToggle;
    engine::Ref<engine::Button> termsOfUseBtn, privacyPolicyBtn, backBtn;
};

/*
 * Shows the stored switches and applies changes while the player tries them. Music and effect
 * volumes follow their toggles at once, but nothing is saved until Back reads all three toggles
 * and hides the panel. The document buttons only call the SDK.
 */
#include "screens/setting_panel.h"

#include "data/player_data_mgr.h"
#include "engine/core/log.h"
#include "frame/music_mgr.h"
#include "frame/ui_manager.h"
#include "sdk/sdk_mgr.h"

void SettingPanel::ShowMe() {
    bgmToggle = GetControl<engine::Toggle>("BGMToggle");
    sfxToggle = GetControl<engine::Toggle>("SFXToggle");
    vibrationToggle = GetControl<engine::Toggle>("VibrationToggle");
    termsOfUseBtn = GetControl<engine::Button>("TermsOfUseBtn");
    privacyPolicyBtn = GetControl<engine::Button>("PrivacyPolicyBtn");
    backBtn = GetControl<engine::Button>("BackBtn");
    // With one control missing nothing is connected, the back button included.
    if (!bgmToggle || !sfxToggle || !vibrationToggle || !termsOfUseBtn || !privacyPolicyBtn ||
        !backBtn) {
        engine::Debug::LogError(
            "SettingPanel needs BGMToggle, SFXToggle, VibrationToggle, TermsOfUseBtn, "
            "PrivacyPolicyBtn and BackBtn");
        return;
    }
    // Set before the handlers are attached: opening the screen changes nothing.
    const Setttings& settings = PlayerDataMgr::Instance().setttings;
    bgmToggle->SetIsOn(settings.musicIsOn);
    sfxToggle->SetIsOn(settings.sfxIsOn);
    vibrationToggle->SetIsOn(settings.vibrationIsOn);
    bgmToggle->onValueChanged.AddListener({this, &SettingPanel::TurnBGMOnOff});
    sfxToggle->onValueChanged.AddListener({this, &SettingPanel::TurnSFXOnOff});
    vibrationToggle->onValueChanged.AddListener({this, &SettingPanel::TurnVibrationOnOff});
    termsOfUseBtn->onClick.AddListener({this, &SettingPanel::TermsOfUseOnClick});
    privacyPolicyBtn->onClick.AddListener({this, &SettingPanel::PrivacyPolicyOnClick});
    backBtn->onClick.AddListener({this, &SettingPanel::Back});
}

void SettingPanel::TurnBGMOnOff(bool isOn) {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    // Takes effect at once as full volume or silence; storing it is left to Back.
    MusicMgr::Instance().ChangeBKValue(isOn ? 1.0F : 0.0F);
}

void SettingPanel::TurnSFXOnOff(bool isOn) {
    // The volume changes before the click is played, so switching effects on is heard and
    // switching them off is silent. The other two handlers have no such order to keep.
    MusicMgr::Instance().ChangeSoundValue(isOn ? 1.0F : 0.0F);
    MusicMgr::Instance().PlaySound("ClickUI", false);
}

void SettingPanel::TurnVibrationOnOff(bool /*isOn*/) {
    // The new value is not needed here, because Back reads the toggle itself.
    MusicMgr::Instance().PlaySound("ClickUI", false);
}

void SettingPanel::Back() {
    // Takes the state from the toggles, not from changes recorded by the handlers, so an untouched
    // switch is saved with the value ShowMe gave it. A toggle that no longer exists counts as off.
    PlayerDataMgr::Instance().SaveSettingData(bgmToggle && bgmToggle->isOn(),
                                              sfxToggle && sfxToggle->isOn(),
                                              vibrationToggle && vibrationToggle->isOn());
    UIManager::Instance().HidePanel("SettingPanel");
}

void SettingPanel::TermsOfUseOnClick() {
    SDKMgr::ShowTermsOfService();
}

void SettingPanel::PrivacyPolicyOnClick() {
    SDKMgr::ShowPrivacy();
}

/*
 * Fills in the hint for the running level when shown, and wires the two buttons. Skipping is
 * handed to the GamePanel, so the rules for ads, unlocked levels and reports stay in one place.
 */
#include "screens/hint_panel.h"

#include "data/data_mgr.h"
#include "data/language_mgr.h"
#include "engine/core/log.h"
#include "frame/ui_manager.h"
#include "gameplay/game_mgr.h"
#include "screens/game_panel.h"

void HintPanel::ShowMe() {
    BasePanel::ShowMe();
    skipBtn = GetControl<engine::Button>("SkipBtn");
    closeBtn = GetControl<engine::Button>("CloseBtn");
    hintTxt = GetControl<engine::Text>("HintTxt");
    if (!skipBtn || !closeBtn || !hintTxt) {
        engine::Debug::LogError("HintPanel needs SkipBtn, CloseBtn and HintTxt");
        return;
    }
    InitializeHint();
    // The badge is optional. Without a HUD it is hidden, since SkipBtnOnClick then does nothing
    // and costs no ad.
    if (auto* badge = GetControl<engine::Image>("SkipAdImg")) {
        auto* hud = UIManager::Instance().GetPanel<GamePanel>("GamePanel");
        badge->gameObject().SetActive(hud && hud->SkipCostsAnAd());
    }
    skipBtn->onClick.AddListener({this, &HintPanel::SkipBtnOnClick});
    closeBtn->onClick.AddListener({this, &HintPanel::CloseBtnOnClick});
}

void HintPanel::InitializeHint() {
    GameMgr* gm = engine::FindObjectOfType<GameMgr>();
    const LevelHintData& hints = DataMgr::Instance().LevelHint();
    // Returning here leaves the template's own text in place; ShowMe goes on to bind the buttons,
    // so the panel can still be closed.
    if (!gm || !hintTxt || !hints.HasID(gm->LevelID())) {
        engine::Debug::LogWarning("HintPanel: no hint for this level");
        return;
    }
    hintTxt->SetText(hints.GetText(gm->LevelID(), Language::LanguageMgr::CurrentLanguage()));
}

void HintPanel::SkipBtnOnClick() {
    if (auto* hud = UIManager::Instance().GetPanel<GamePanel>("GamePanel")) {
        hud->SkipBtnOnClick();
    }
}

void HintPanel::CloseBtnOnClick() {
    UIManager::Instance().HidePanel("HintPanel");
}

#include "screens/select_cell.h"

#include <algorithm>
#include <string>

#include "data/data_mgr.h"
#include "data/language_mgr.h"
#include "data/player_data_mgr.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "frame/music_mgr.h"
#include "frame/scenes_mgr.h"
#include "frame/ui_manager.h"

void SelectCell::Fields(engine::FieldTable& t) {
    t.Add("ID", &SelectCell::ID).Add("Text", &SelectCell::Text).Add("frogs", &SelectCell::frogs);
}

bool SelectCell::isCompleted() const {
    const auto& done = PlayerDataMgr::Instance().saveData.completeLevels;
    return std::find(done.begin(), done.end(), ID) != done.end();
}

bool SelectCell::isUnlocked() const {
    const auto& unlocked = PlayerDataMgr::Instance().UnlockedLevels();
    return std::find(unlocked.begin(), unlocked.end(), ID) != unlocked.end();
}

engine::RectTransform* SelectCell::rectTransform() const {
    return dynamic_cast<engine::RectTransform*>(&transform());
}

void SelectCell::Start() {
    animator = GetComponent<engine::Animator>();
    levelBtn = GetComponent<engine::Button>();
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    bool current = ID == player.PlayingLevelID();
    if (animator) {
        animator->Play(isCompleted() ? "Flower" : "Leaf", 0);
        animator->speed = current ? 0.0F : 1.0F;
    }
    if (frogs) {
        frogs->SetActive(current);
    }
    if (Text) {
        if (player.IsUnlockLevel(ID)) {
            Text->SetText(std::to_string(ID));
            Text->SetFontSize(kNumberFontSize);
        } else {
            Text->SetText(Language::LanguageMgr::GetLanguageText(kLockedTextId));
            Text->SetFontSize(kLockedFontSize);
        }
    }
    if (levelBtn) {
        levelBtn->onClick.AddListener({this, &SelectCell::OnClick});
    } else {
        engine::Debug::LogError("SelectCell " + std::to_string(ID) + ": no Button on its object");
    }
}

void SelectCell::OnClick() {
    if (!isUnlocked()) {
        return;
    }
    const LevelConfigData& levels = DataMgr::Instance().LevelConfig();
    if (!levels.HasID(ID)) {
        engine::Debug::LogError("SelectCell: level " + std::to_string(ID) +
                                " is not in the level table");
        return;
    }
    MusicMgr::Instance().PlaySound("SelectLevel", false);
    PlayerDataMgr::Instance().SetPlayingLevel(ID);
    const std::string& scene = levels.GetSceneName(ID);
    ScenesMgr::Instance().LoadSceneTransition(
        scene, engine::Action([] { UIManager::Instance().HidePanel("MainPanel"); }));
}

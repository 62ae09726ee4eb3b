/*
 * Sets up one level cell from the saved progress and answers its taps. Start paints the cell once;
 * a tap reads the lock state anew and then either refuses with a shake or stores the level as the
 * playing one and loads its scene.
 */
#include "screens/select_cell.h"

#include <algorithm>
#include <string>

#include "data/data_mgr.h"
#include "data/language_mgr.h"
#include "data/player_data_mgr.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/tween/shake.h"
#include "engine/tween/transform_tweens.h"
#include "frame/music_mgr.h"
#include "frame/scenes_mgr.h"
#include "frame/ui_manager.h"

void SelectCell::Fields(engine::FieldTable& t) {
    t.Add("ID", &SelectCell::ID)
        .Add("Text", &SelectCell::Text)
        .Add("frogs", &SelectCell::frogs)
        .Add("lockMark", &SelectCell::lockMark);
}

// Searches the live save data on each call, so a level won since Start counts at once.
bool SelectCell::isCompleted() const {
    const auto& done = PlayerDataMgr::Instance().saveData.completeLevels;
    return std::find(done.begin(), done.end(), ID) != done.end();
}

bool SelectCell::isUnlocked() const {
    const auto& unlocked = PlayerDataMgr::Instance().UnlockedLevels();
    return std::find(unlocked.begin(), unlocked.end(), ID) != unlocked.end();
}

// Null when the object has a plain Transform.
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
        // Speed 0 holds the current level's animation still while its frogs are shown.
        animator->speed = current ? 0.0F : 1.0F;
    }
    if (frogs) {
        frogs->SetActive(current);
    }
    if (lockMark) {
        lockMark->SetActive(false);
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

void SelectCell::RefuseLocked() {
    // The earlier shake ends first, so quick taps do not leave two tweens moving the same
    // transform.
    shake_.Kill(true);
    shake_ = engine::DoShakePosition(transform(), kShakeSeconds, engine::Vec3{kShakeStrength, 0, 0},
                                     12, 0, false, true);
    // The mark pops on the first refused tap only. Nothing here hides it again, so later taps just
    // shake the cell.
    if (lockMark && !lockMark->activeSelf()) {
        lockMark->SetActive(true);
        engine::Transform& mark = lockMark->transform();
        mark.SetLocalScale({0, 0, 1});
        engine::DoScale(mark, 1, kMarkPopSeconds).SetEase(engine::Ease::OutBack);
    }
}

void SelectCell::OnClick() {
    if (!isUnlocked()) {
        RefuseLocked();
        return;
    }
    const LevelConfigData& levels = DataMgr::Instance().LevelConfig();
    // Checked before anything changes: an ID without a table row leaves the playing level as it
    // was.
    if (!levels.HasID(ID)) {
        engine::Debug::LogError("SelectCell: level " + std::to_string(ID) +
                                " is not in the level table");
        return;
    }
    MusicMgr::Instance().PlaySound("SelectLevel", false);
    // Stored before the load is requested, so code that asks for the playing level during the
    // transition gets this one.
    PlayerDataMgr::Instance().SetPlayingLevel(ID);
    const std::string& scene = levels.GetSceneName(ID);
    ScenesMgr::Instance().LoadSceneTransition(
        scene, engine::Action([] { UIManager::Instance().HidePanel("MainPanel"); }));
}

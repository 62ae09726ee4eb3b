/*
 * Runs one level from its opening to the move to the next. Start puts up the panels and listens
 * for the water and camera-shake events. Each frog entering the water raises a count, and when
 * that equals the number of registered frogs the win display starts and a delayed step records the
 * win and loads the next scene. Frogs and the pool must register through AddFrog and FindWaterPool
 * before then, as the progress share and the win test both rest on the list. won_ blocks the
 * player's own steps, while movedOn_ keeps the level from being left twice.
 */
#include "gameplay/game_mgr.h"

#include <algorithm>
#include <cmath>

#include "data/data_mgr.h"
#include "data/player_data_mgr.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/tween/camera_tweens.h"
#include "engine/tween/shake.h"
#include "engine/tween/transform_tweens.h"
#include "frame/event_center.h"
#include "frame/mono_mgr.h"
#include "frame/music_mgr.h"
#include "frame/scenes_mgr.h"
#include "frame/ui_manager.h"
#include "gameplay/frog.h"
#include "gameplay/gameplay_outlets.h"
#include "gameplay/level_progress.h"
#include "gameplay/level_reports.h"
#include "gameplay/water_pool.h"

namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void GameMgr::Awake() {
    levelID = PlayerDataMgr::Instance().saveData.playingLevelID;
}

void GameMgr::Start() {
    if (engine::Camera* camera = engine::Camera::main()) {
        mainCam = &camera->transform();
    }
    UIManager::Instance().ShowPanel<BasePanel>("GamePanel", E_UI_Layer::Mid);
    if (!PlayerDataMgr::Instance().saveData.completeTuto) {
        UIManager::Instance().ShowPanel<BasePanel>("TutorialPanel", E_UI_Layer::Mid);
    }
    MusicMgr::Instance().PlayBkMusic("BGM_Level");
    EventCenter::Instance().AddEventListener(EventName::FrogIntoWater,
                                             engine::Action(this, &GameMgr::OnFrogIntoWater));
    EventCenter::Instance().AddEventListener(EventName::CamShake,
                                             engine::Action(this, &GameMgr::ShakeCamera));
    listening_ = true;
    const GameplayOutlets& out = GameplayOutlets::Current();
    // A level missing from the completed list sends both reports, FirstStart and then Start, each
    // time it is started until it is won.
    if (!Contains(PlayerDataMgr::Instance().saveData.completeLevels, levelID)) {
        out.sendLevelPoint(levelID, LevelReportType::FirstStart, 1);
    }
    out.sendLevelPoint(levelID, LevelReportType::Start, 1);
}

void GameMgr::Update() {
    engine::Time& time = engine::GameTime();
    nowTime = static_cast<float>(time.fixedTime());
    noOperationTime = std::fabs(nowTime - lastOperationTime);
    if (noOperationTime > timeperiod) {
        EventCenter::Instance().EventTrigger(EventName::NoOperation);
        // Restarting the clock makes the event repeat after each further 5 s or so without input,
        // instead of firing on every frame once the limit is passed.
        lastOperationTime = nowTime;
    }
    _timer += time.deltaTime();
    if (_timer >= _interval) {
        // Goes up by one at a time, so each second is passed on exactly once and no multiple of
        // the ad interval can be stepped over.
        seconds += 1;
        _timer = 0;
        PlayLvInterstitialAd(seconds);
    }
}

void GameMgr::BeforOnDestroy() {
    // Start may not have run, and then there are no listeners to take away.
    if (!listening_) {
        return;
    }
    EventCenter::Instance().RemoveEventListener(EventName::FrogIntoWater,
                                                engine::Action(this, &GameMgr::OnFrogIntoWater));
    EventCenter::Instance().RemoveEventListener(EventName::CamShake,
                                                engine::Action(this, &GameMgr::ShakeCamera));
    listening_ = false;
}

void GameMgr::AddFrog(Frog* frog) {
    engine::Ref<Frog> ref(frog);
    // The list size is the number of frogs needed to win, so a frog listed twice would put the win
    // out of reach.
    if (frog && std::find(frogList.begin(), frogList.end(), ref) == frogList.end()) {
        frogList.push_back(ref);
    }
}

void GameMgr::FindWaterPool(WaterPool* pool) {
    waterPool = pool;
}

std::int32_t GameMgr::NextLevel() const {
    // Capped at the number of level rows: with 40 rows, level 12 gives 13 and level 40 gives 40
    // again.
    return std::min(levelID + 1, DataMgr::Instance().LevelConfig().GetDataNum());
}

void GameMgr::PlayLvInterstitialAd(std::int32_t time) {
    // Not once the level is won or being left: the ad would come up over the win display or
    // over the next level's first moments, not in this level's play.
    if (time % kInterstitialSeconds == 0 && !won_ && !movedOn_ &&
        !ScenesMgr::Instance().Leaving()) {
        GameplayOutlets::Current().showInterstitial([](InterstitialAdCallBack) {});
    }
}

void GameMgr::OnFrogIntoWater() {
    frogAmoutInWater += 1;
    auto total = static_cast<float>(frogList.size());
    // One frog of four gives 0.25. An empty list counts as full progress, which also avoids
    // dividing by zero.
    float progress = total > 0 ? static_cast<float>(frogAmoutInWater) / total : 1.0F;
    auto* hud =
        dynamic_cast<ILevelProgress*>(UIManager::Instance().GetPanel<BasePanel>("GamePanel"));
    if (hud) {
        hud->AddProgress(progress);
    }
    if (frogAmoutInWater != static_cast<std::int32_t>(frogList.size())) {
        return;
    }
    // Set before the display starts, so that a skip or hint during the wait is already refused by
    // TakesPlayerStep.
    won_ = true;
    UIManager::Instance().HidePanel("TutorialPanel");
    engine::Camera* camera = mainCam ? mainCam->GetComponent<engine::Camera>() : nullptr;
    if (camera) {
        engine::DoOrthoSize(*camera, kWinZoom, kWinMove);
    }
    if (waterPool && mainCam) {
        engine::Vec3 pool = waterPool->transform().position();
        // Slowing into the pond rather than stopping dead on it.
        engine::DoMove(*mainCam, {pool.x, pool.y, -1}, kWinMove).SetEase(engine::Ease::OutQuad);
    }
    if (hud) {
        // The star as the win step will count it, 4 s from now.
        PlayerDataMgr& store = PlayerDataMgr::Instance();
        // The win is not recorded until SaveAndLoadNext, so its star is added by hand: 7 stored
        // and 1 earned are shown as 8.
        std::int32_t earned = store.StarEarnedBy(levelID);
        hud->LevelWon(earned, store.StarAmount() + earned);
    }
    if (waterPool) {
        waterPool->ShowFrog();
    } else {
        engine::Debug::LogError("GameMgr: the level has no water pool for its win display");
    }
    // The hub outlives the scene: the wait must not reach a controller that is gone.
    engine::Ref<GameMgr> self(this);
    MonoMgr::Instance().WaitTime(kWinWait, engine::Action([self] {
                                     if (self) {
                                         self->SaveAndLoadNext();
                                     }
                                 }));
    GameplayOutlets::Current().sendLevelPoint(levelID, LevelReportType::Win, seconds);
}

bool GameMgr::LeftAlready(const char* step) const {
    // Either sign is enough: movedOn_ marks this controller's own move, and Leaving() covers a
    // transition asked for elsewhere, such as a restart or an exit.
    if (!movedOn_ && !ScenesMgr::Instance().Leaving()) {
        return false;
    }
    engine::Debug::Log(std::string("GameMgr: level ") + std::to_string(levelID) +
                       " is being left; its " + step + " does nothing");
    return true;
}

bool GameMgr::TakesPlayerStep(const char* step) const {
    if (LeftAlready(step)) {
        return false;
    }
    if (won_) {
        engine::Debug::Log("GameMgr: level " + std::to_string(levelID) + " is won; its " + step +
                           " does nothing");
        return false;
    }
    return true;
}

void GameMgr::SaveAndLoadNext() {
    // Checked before RecordWin, so a run that is left during the win wait records nothing here.
    if (LeftAlready("win step")) {
        return;
    }
    PlayerDataMgr::Instance().RecordWin(levelID);
    // Levels 3, 6, 9 and so on show an ad first, and the move waits for its callback whatever the
    // result. The controller may be gone by then, hence the Ref.
    if (levelID % 3 == 0) {
        engine::Ref<GameMgr> self(this);
        GameplayOutlets::Current().showInterstitial([self](InterstitialAdCallBack) {
            if (self) {
                self->LoadNext();
            }
        });
    } else {
        LoadNext();
    }
}

void GameMgr::LoadNext() {
    if (LeftAlready("move to the next level")) {
        return;
    }
    // Set before any of the work below, so a second call, say from a late ad callback, stops at
    // the check above.
    movedOn_ = true;
    UIManager::Instance().HideAllPanel();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.AddLevelID();
    std::int32_t id = data.saveData.playingLevelID;
    data.UnlockLevel(id);
    std::string scene = DataMgr::Instance().LevelConfig().GetSceneName(id);
    // An id that AddLevelID left unchanged means there is no further level to play, so the player
    // goes to the level selection instead of the same level again.
    if (id == levelID) {
        scene = "SelectScene";
    }
    ScenesMgr::Instance().LoadSceneTransition(scene, {});
}

void GameMgr::ShakeCamera() {
    if (mainCam) {
        engine::DoShakePosition(*mainCam, 0.1F, engine::Vec3{0.1F, 0.1F, 0.1F}, 12, 90, false, true,
                                engine::ShakeRandomness::Full);
    }
}

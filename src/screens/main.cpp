/*
 * Opens the level select panel in Awake, then sets the target frame rate and menu music in Start.
 */
#include "screens/main.h"

#include "engine/core/engine.h"
#include "frame/music_mgr.h"
#include "frame/ui_manager.h"
#include "screens/main_panel.h"

void Main::Awake() {
    UIManager::Instance().ShowPanel<MainPanel>("MainPanel", E_UI_Layer::Mid);
}

void Main::Start() {
    engine::Engine::Current().time().SetTargetFrameRate(60);
    MusicMgr::Instance().PlayBkMusic("BGM_Main");
}

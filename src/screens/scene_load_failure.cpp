/*
 * Decides what follows a failed scene load: stop the game, or tell the player and return to the
 * level select.
 */
#include "screens/scene_load_failure.h"

#include "data/language_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frame/scenes_mgr.h"
#include "frame/ui_manager.h"
#include "screens/start_options.h"
#include "sdk/sdk_mgr.h"

namespace {

constexpr const char* kSelectScene = "SelectScene";

}  // namespace

void SceneLoadFailure::Handle(const std::string& name, const std::string& error) {
    engine::Engine& engine = engine::Engine::Current();
    const StartOptions* options = StartOptions::Find(engine);
    // The level select's own failure must end here. Falling back to it would request the same
    // failing scene again and could repeat without end.
    if ((options && options->level) || name == kSelectScene) {
        engine::Debug::LogError("scene \"" + name + "\" cannot be loaded (" + error +
                                "); the game stops");
        engine.Quit(1);
        // Keeps the fallback below from starting another scene load after Quit.
        return;
    }
    engine::Debug::LogError("scene \"" + name + "\" cannot be loaded (" + error +
                            "); back to the level select");
    SDKMgr::ShowTost(Language::LanguageMgr::GetLanguageText(kToastTextId));
    UIManager::Instance().HideAllPanel();
    ScenesMgr::Instance().LoadSceneTransition(kSelectScene, {});
}

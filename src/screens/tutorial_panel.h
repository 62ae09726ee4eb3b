#pragma once

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "frame/base_panel.h"
#include "gameplay/game_mgr.h"

// The tutorial: a pointing hand until the player first holds the pointer, then an arrow. It
// stands on a layer above the pause menu and the settings, so it hides while the level is
// paused.
class TutorialPanel : public BasePanel {
  public:
    void ShowMe() override;
    void HideMe() override;
    void OnSelectFrog();

  protected:
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    void StopListening();

    engine::Ref<engine::Image> arrow, pointer;
    engine::Ref<GameMgr> level;
    bool listening_ = false;
};

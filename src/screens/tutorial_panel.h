#pragma once

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "frame/base_panel.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"
#include "gameplay/water_pool.h"

// The tutorial: a hand pointing at the frog until the player first holds the pointer, then an
// arrow from the frog towards the pond. It stands on a layer above the pause menu and the
// settings, so it hides while the level is paused.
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
    void PointAtLevel();

    engine::Ref<engine::Image> arrow, pointer;
    engine::Ref<GameMgr> level;
    engine::Ref<Frog> frog;
    engine::Ref<WaterPool> pond;
    bool listening_ = false;
};

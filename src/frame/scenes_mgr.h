#pragma once

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/routine.h"
#include "frame/base_manager.h"

// Switches scenes: directly, or behind the 1.5 s transition whose mask closes over the screen,
// switches at 0.75 s while the screen is covered, and opens again.
class ScenesMgr : public BaseManager<ScenesMgr> {
  public:
    static constexpr float kHalfTransition = 0.75F;
    static constexpr float kTransition = 1.5F;

    // A transition started while one runs is ignored (and logged).
    void LoadSceneTransition(const std::string& name, engine::Action fun);
    // Requests the switch for the end of this frame and calls `fun` at once.
    void LoadScene(const std::string& name, engine::Action fun);
    // Loads in the background, raising "LoadProgressUpdate" each frame, then calls `fun`.
    void LoadSceneAsyn(const std::string& name, engine::Action fun);
    void ReloadScene();
    bool SceneIsActive(const std::string& name) const;

    bool InTransition() const { return inTransition_; }

  private:
    engine::Routine ReallyLoadSceneAsyn(std::string name, engine::Action fun);
    static bool Known(const std::string& name);

    bool inTransition_ = false;
};

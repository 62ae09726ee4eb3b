#pragma once

#include <memory>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "frame/base_manager.h"

// The update hub's component: calls the every-frame listeners and hosts the hub's routines.
class MonoController : public engine::Component {
  public:
    void AddUpdateListener(engine::Action fun);
    void RemoveUpdateListener(const engine::Action& fun);
    std::size_t ListenerCount() const { return updateEvent->size(); }

  protected:
    void Update() override;

  private:
    // Replaced whole on each change, so the frame in progress keeps its list.
    std::shared_ptr<const std::vector<engine::Action>> updateEvent =
        std::make_shared<const std::vector<engine::Action>>();
};

// The update hub: every-frame listeners and timed routines for code that is not a
// component. Its scene object "MonoController" survives scene changes, and so do its routines.
class MonoMgr : public BaseManager<MonoMgr> {
  public:
    MonoMgr();

    void AddUpdateListener(engine::Action fun) { Controller().AddUpdateListener(std::move(fun)); }
    void RemoveUpdateListener(const engine::Action& fun) { Controller().RemoveUpdateListener(fun); }

    engine::RoutineHandle StartCoroutine(engine::Routine routine) {
        return Controller().StartCoroutine(std::move(routine));
    }
    // Calls `callback` once `time` seconds of game time have passed.
    engine::RoutineHandle WaitTime(float time, engine::Action callback);
    // Stops the routine behind `handle`, if any, and clears `handle`.
    void CancelWait(engine::RoutineHandle& handle);

    MonoController& Controller() { return *controller; }

  private:
    engine::Ref<MonoController> controller;
};

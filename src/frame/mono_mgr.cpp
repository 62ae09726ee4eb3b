/*
 * Runs per-frame listeners and timed callbacks on one component that outlives scene changes.
 * Adding or removing a listener builds a new list and swaps it in, while Update walks the list it
 * started with.
 */
#include "frame/mono_mgr.h"

namespace {

// Both parameters are taken by value, so they live in the coroutine's frame across the wait.
engine::Routine Coroutine(float time, engine::Action callback) {
    co_await engine::WaitForSeconds{static_cast<double>(time)};
    if (callback) {
        callback();
    }
}

}  // namespace

void MonoController::AddUpdateListener(engine::Action fun) {
    auto list = std::make_shared<std::vector<engine::Action>>(*updateEvent);
    list->push_back(std::move(fun));
    updateEvent = std::move(list);
}

void MonoController::RemoveUpdateListener(const engine::Action& fun) {
    const auto& current = *updateEvent;
    // Searches from the back, so the latest of several equal registrations goes: with A, B, A the
    // entry at index 2 is removed.
    for (auto i = current.size(); i-- > 0;) {
        if (current[i] == fun) {
            auto list = std::make_shared<std::vector<engine::Action>>(current);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            // The swap may free the list `current` refers to, hence the immediate return.
            updateEvent = std::move(list);
            return;
        }
    }
}

void MonoController::Update() {
    // This copy keeps the list alive if a listener changes it. One removed during the frame is
    // still called in it, and one added waits for the next.
    auto listeners = updateEvent;
    for (const auto& fun : *listeners) {
        fun();
    }
}

MonoMgr::MonoMgr() {
    auto& object = engine::CreateGameObject("MonoController");
    controller = &object.AddComponent<MonoController>();
    engine::DontDestroyOnLoad(object);
}

engine::RoutineHandle MonoMgr::WaitTime(float time, engine::Action callback) {
    return StartCoroutine(Coroutine(time, std::move(callback)));
}

void MonoMgr::CancelWait(engine::RoutineHandle& handle) {
    if (handle) {
        Controller().StopCoroutine(handle);
    }
    handle = {};
}

/*
 * Waits in a coroutine begun at start, then destroys the object that owns this component.
 */
#include "gameplay/self_destroy.h"

#include "engine/core/engine.h"

void SelfDestroy::Start() {
    StartCoroutine(DestroyLater());
}

engine::Routine SelfDestroy::DestroyLater() {
    co_await engine::WaitForSeconds{static_cast<double>(time)};
    SelfDestruction();
}

void SelfDestroy::SelfDestruction() {
    engine::Destroy(gameObject());
}

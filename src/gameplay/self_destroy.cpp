/*
 * Runs a one-shot countdown: Start launches a coroutine that waits `time` seconds and then
 * destroys the object the component sits on.
 */
#include "gameplay/self_destroy.h"

#include "engine/core/engine.h"
#include "engine/core/fields.h"

void SelfDestroy::Fields(engine::FieldTable& t) {
    t.Add("time", &SelfDestroy::time);
}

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

/*
 * Start picks a target before launching RandomFly, which moves a step each frame and picks a new
 * target on arrival.
 */
#include "gameplay/butterfly.h"

#include "engine/core/engine.h"
#include "gameplay/frog_states.h"

engine::Vec3 Butterfly::RandomPosition() const {
    engine::Random& random = engine::Engine::Current().random();
    float x = random.Range(-kHalfWidth, kHalfWidth);
    float y = random.Range(-kHalfHeight, kHalfHeight);
    return {x, y, 0};
}

void Butterfly::Face() {
    // Mirrors the sprite through a negative x scale; an equal x counts as left.
    float side = target.x > transform().position().x ? 1.0F : -1.0F;
    transform().SetLocalScale({side, 1, 1});
}

void Butterfly::Start() {
    target = RandomPosition();
    Face();
    StartCoroutine(RandomFly());
}

engine::Routine Butterfly::RandomFly() {
    for (;;) {
        engine::Transform& t = transform();
        t.SetPosition(MoveTowards(t.position(), target, kSpeed * engine::GameTime().deltaTime()));
        // The exact comparison relies on MoveTowards stopping on the target instead of
        // overshooting it.
        if (engine::Vec3::Distance(t.position(), target) == 0) {
            target = RandomPosition();
            Face();
        }
        co_await engine::NextFrame{};
    }
}

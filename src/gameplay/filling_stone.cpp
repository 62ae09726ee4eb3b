/*
 * Drop takes the stone out of physics, moves it onto the tile and shrinks it to nothing, then
 * reports back and destroys it.
 */
#include "gameplay/filling_stone.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/transform_tweens.h"

void FillingStone::Start() {
    m_collider = GetComponent<engine::Collider2D>();
}

void FillingStone::Drop(engine::Vec3 position, std::function<void()> action) {
    // Two tiles may report the stone in one physics step; it fills only the first.
    if (dropped_) {
        return;
    }
    dropped_ = true;
    if (!m_collider) {
        // Covers a Drop that arrives before Start has run.
        m_collider = GetComponent<engine::Collider2D>();
    }
    if (m_collider) {
        engine::Destroy(*m_collider);
    }
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        body->SetVelocity({0, 0});
    }
    transform().SetPosition(position);
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::DoScale(transform(), 0, kSinkTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, action = std::move(action)] {
            // The action runs before the stone is destroyed. It runs even if the stone is already
            // gone, hence the separate check on self.
            if (action) {
                action();
            }
            if (self) {
                engine::Destroy(*self);
            }
        });
}

/*
 * Compares the body's position between physics steps and picks the animator state from the
 * distance covered.
 */
#include "gameplay/snail.h"

void Snail::Start() {
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    m_rigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void Snail::FixedUpdate() {
    if (!m_rigidbody2D) {
        return;
    }
    engine::Vec2 position = m_rigidbody2D->position();
    engine::Vec2 moved = position - lastPos;
    // The comparison is on squared length: 1e-10 corresponds to a step of 0.00001 units.
    if (animator) {
        animator->PlayIfNotCurrent(moved.x * moved.x + moved.y * moved.y < kStillSquared ? "Idle"
                                                                                         : "Push");
    }
    lastPos = position;
}

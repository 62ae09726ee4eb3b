#pragma once

// What the physics world's files share: Box2D's side of colliders and bodies, and the small
// rules of layers and pairs. Only this module's .cpp files include it.

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine::physics_detail {

inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) {
        std::swap(a, b);
    }
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

inline bool InMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < LayerTable::kCount &&
           ((mask >> static_cast<unsigned>(layer)) & 1U) != 0;
}

template <class F>
void Query(const b2World& world, const b2AABB& box, F&& report) {
    struct Callback : b2QueryCallback {
        explicit Callback(F& f) : fn(f) {}
        bool ReportFixture(b2Fixture* fixture) override {
            fn(fixture);
            return true;
        }
        F& fn;
    } callback(report);
    world.QueryAABB(&callback, box);
}

// The nearest simulated rigidbody of the collider's object or its parents.
inline Rigidbody2D* NearestBody(const Collider2D& collider) {
    for (Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        Rigidbody2D* first = t->gameObject().GetComponent<Rigidbody2D>();
        if (first && first->simulated()) {
            return first;
        }
        if (first) {
            for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>()) {
                if (rb->simulated()) {
                    return rb;
                }
            }
        }
    }
    return nullptr;
}

inline b2BodyType BodyTypeOf(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Points of a world pose's frame.
inline Vec2 ToFrame(Vec2 world, Vec2 origin, float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    Vec2 d = world - origin;
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

inline constexpr float kPlacementTolerance = 1e-5F;

}  // namespace engine::physics_detail

// Queries: what overlaps a point or a circle, and the Physics2D shorthands.
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_detail.h"
#include "engine/physics/polygon.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

using namespace physics_detail;  // NOLINT: the module's own helpers

// Tests the object's current layer, not placedLayer_. A mask of 5 (binary 101) lets layers 0 and 2
// through. A collider can still hold a fixture while inactive, so having one is not enough.
bool PhysicsWorld::Live(const Collider2D& c, std::uint32_t layerMask) const {
    return c.fixture_ && c.isActiveAndEnabled() && InMask(layerMask, c.gameObject().layer());
}

namespace {

// Box2D reports fixtures in the order of its internal tree, which shifts as things move. Sorting
// by serial makes results repeatable.
void BySerial(std::vector<Collider2D*>& found) {
    std::sort(found.begin(), found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
}

}  // namespace

// Transforms are synced first, so objects moved since the last step are found where they are now.
// The tiny box only gathers candidates, because Box2D pads its stored boxes; TestPoint then
// decides on the real shape. A collider has one fixture with one child shape, so it appears at
// most once.
std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, std::uint32_t layerMask) {
    SyncTransforms();
    std::vector<Collider2D*> found;
    b2Vec2 p(point.x, point.y);
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4F, 1e-4F);
    box.upperBound = p + b2Vec2(1e-4F, 1e-4F);
    Query(*world_, box, [&](b2Fixture* fixture) {
        Collider2D* c = ColliderOf(fixture);
        if (Live(*c, layerMask) && fixture->TestPoint(p)) {
            found.push_back(c);
        }
    });
    BySerial(found);
    return found;
}

// With several hits, the collider with the lowest serial wins, not the nearest or topmost one.
Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    auto found = OverlapPointAll(point, layerMask);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius,
                                                        std::uint32_t layerMask) {
    // The negated comparison also catches NaN, which fails every ordering test; isfinite then
    // rejects infinity. Zero is allowed.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Debug::LogError("OverlapCircle: the radius must be zero or more, not " +
                        std::to_string(radius));
        return {};
    }
    SyncTransforms();
    std::vector<Collider2D*> found;
    b2CircleShape circle;
    // The centre is already in world space, so the circle is paired with an identity transform
    // while each fixture uses its body's.
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    Query(*world_, box, [&](b2Fixture* fixture) {
        Collider2D* c = ColliderOf(fixture);
        // The box is wider than the circle at its corners: for radius 1 at the origin, a tiny
        // shape at (0.9, 0.9) is inside the box but about 1.27 away, so the exact test drops it.
        if (Live(*c, layerMask) && b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity,
                                                 fixture->GetBody()->GetTransform())) {
            found.push_back(c);
        }
    });
    BySerial(found);
    return found;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
    auto found = OverlapCircleAll(center, radius, layerMask);
    return found.empty() ? nullptr : found.front();
}

// Shorthands -----------------------------------------------------------------------------

namespace {
// Looked up again for each call, so the shorthands follow the current engine and hold no world of
// their own.
PhysicsWorld& Current() {
    return PhysicsWorld::Get(Engine::Current());
}
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, std::uint32_t layerMask) {
    return Current().OverlapPointAll(point, layerMask);
}
Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    return Current().OverlapPoint(point, layerMask);
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     std::uint32_t layerMask) {
    return Current().OverlapCircleAll(center, radius, layerMask);
}
Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
    return Current().OverlapCircle(center, radius, layerMask);
}
// The world stores which layers collide, the shorthand speaks of ignoring, so the value is negated
// here and in IgnoreLayerCollision.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return !Current().GetLayerCollision(a, b);
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    Current().SetLayerCollision(a, b, !ignore);
}
void Physics2D::SyncTransforms() {
    Current().SyncTransforms();
}

}  // namespace engine

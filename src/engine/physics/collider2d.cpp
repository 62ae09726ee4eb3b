/*
 * Holds the settings of circle, box and polygon colliders and keeps the physics world in step with
 * them. Enabling a collider adds it to the world, and disabling or destroying it takes it out.
 * Each setter stores its value and then asks for a rebuild if the collider is registered.
 * LocalShape gives the outline with the offset applied, and Problem gives the reason the settings
 * are unusable, or an empty string.
 */
#include "engine/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon.h"

namespace engine {

// The derived part is already destroyed here, so its shape can no longer be asked for.
Collider2D::~Collider2D() {
    if (world_) {
        world_->RemoveCollider(*this, false);
    }
}

void Collider2D::Fields(FieldTable& t) {
    t.Add("offset", &Collider2D::SetOffset)
        .Add("isTrigger", &Collider2D::SetIsTrigger)
        .Add("density", &Collider2D::SetDensity);
}

void Collider2D::OnEnable() {
    PhysicsWorld::Get(Engine::Current()).AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) {
        world_->RemoveCollider(*this, true);
    }
}

// Before registration a setter only stores its value, so fields can be set in any order without a
// rebuild.
void Collider2D::Changed() {
    if (world_ && registered_) {
        world_->Rebuild(*this);
    }
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    Changed();
}

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Changed();
}

void Collider2D::SetDensity(float density) {
    density_ = density;
    Changed();
}

// Takes a point in world coordinates; a collider without a fixture contains no point.
bool Collider2D::OverlapPoint(Vec2 point) const {
    return fixture_ && fixture_->TestPoint({point.x, point.y});
}

void CircleCollider2D::Fields(FieldTable& t) {
    Collider2D::Fields(t);
    t.Add("radius", &CircleCollider2D::SetRadius);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

Collider2D::Shape CircleCollider2D::LocalShape() const {
    Shape shape;
    shape.circle = true;
    shape.center = offset();
    shape.radius = radius_;
    return shape;
}

std::string CircleCollider2D::Problem() const {
    // Written as !(radius_ > 0) so that NaN is refused too; infinity needs the second test.
    if (!(radius_ > 0) || !std::isfinite(radius_)) {
        return "radius must be positive";
    }
    return density() >= 0 ? std::string() : "density must not be negative";
}

void BoxCollider2D::Fields(FieldTable& t) {
    Collider2D::Fields(t);
    t.Add("size", &BoxCollider2D::SetSize);
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Changed();
}

Collider2D::Shape BoxCollider2D::LocalShape() const {
    Shape shape;
    shape.circle = false;
    Vec2 h = size_ / 2;
    Vec2 o = offset();
    // Corners run counter-clockwise from the bottom left: size (2, 1) with offset (1, 0) gives (0,
    // -0.5), (2, -0.5), (2, 0.5), (0, 0.5).
    shape.points = {{o.x - h.x, o.y - h.y},
                    {o.x + h.x, o.y - h.y},
                    {o.x + h.x, o.y + h.y},
                    {o.x - h.x, o.y + h.y}};
    return shape;
}

std::string BoxCollider2D::Problem() const {
    if (!(size_.x > 0) || !(size_.y > 0) || !std::isfinite(size_.x) || !std::isfinite(size_.y)) {
        return "size must be positive in x and y";
    }
    return density() >= 0 ? std::string() : "density must not be negative";
}

void PolygonCollider2D::Fields(FieldTable& t) {
    Collider2D::Fields(t);
    t.Add("points", &PolygonCollider2D::SetPoints);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    Changed();
}

Collider2D::Shape PolygonCollider2D::LocalShape() const {
    Shape shape;
    shape.circle = false;
    for (Vec2 p : points_) {
        // The offset is added to a copy, so `points_` stays as set and repeated rebuilds do not
        // shift it further.
        shape.points.push_back(p + offset());
    }
    return shape;
}

std::string PolygonCollider2D::Problem() const {
    if (points_.size() < 3 || points_.size() > kMaxPolygonCorners) {
        return "a polygon needs 3 to " + std::to_string(kMaxPolygonCorners) + " points, not " +
               std::to_string(points_.size());
    }
    // Tested without the offset, since moving all points alike does not change whether they are
    // convex.
    if (!IsConvexPolygon(points_)) {
        return "the points must form a convex polygon with no repeated or in-line points, in "
               "order around it";
    }
    // Zero density is accepted; NaN fails the comparison and is reported like a negative one.
    return density() >= 0 ? std::string() : "density must not be negative";
}

}  // namespace engine

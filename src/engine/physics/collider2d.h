#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A shape in the physics world, on the nearest active Rigidbody2D of its object or parents,
// or, without one, on a static body of its own that follows its transform. A trigger does
// not block: it reports the colliders overlapping it (OnTriggerEnter2D, Stay, Exit on both
// objects). Enabling the component (or activating its object) adds the shape, disabling or
// destroying it removes the shape and reports exits. The shape follows the transform's
// position, rotation and scale. Content fields: offset, isTrigger, density.
class Collider2D : public Component {
  public:
    ~Collider2D() override;

    static void Fields(FieldTable& t);

    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Mass per unit area, for bodies with useAutoMass.
    float density() const { return density_; }
    void SetDensity(float density);

    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // The shape is in the physics world.
    bool simulated() const { return fixture_ != nullptr; }
    // Whether the shape, as last placed, contains a world point.
    bool OverlapPoint(Vec2 point) const;
    // The order of colliders in queries and trigger reports: the order they first joined the
    // physics world.
    std::uint32_t serial() const { return serial_; }

    // A shape in the object's local space, offset applied.
    struct Shape {
        bool circle = true;
        Vec2 center;
        float radius = 0;
        std::vector<Vec2> points;  // a convex polygon, for circle false
    };
    virtual Shape LocalShape() const = 0;
    // What is wrong with the content values, or empty.
    virtual std::string Problem() const { return {}; }

  protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    // A shape value changed: place the shape again.
    void Changed();

  private:
    friend class PhysicsWorld;
    friend class LayerFilter;

    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a rigidbody
    Rigidbody2D* rigidbody_ = nullptr;
    Vec2 offset_;
    float density_ = 1;
    bool isTrigger_ = false;
    bool registered_ = false;
    std::uint32_t serial_ = 0;
    // How the shape was last placed, to notice changes of scale, pose and layer.
    Vec3 placedScale_;
    Vec2 placedOffset_;  // in the body's frame, for a collider below its body's object
    float placedAngle_ = 0;
    int placedLayer_ = 0;
    Vec2 seenPosition_;  // of an own body
    float seenRotation_ = 0;
    std::string reported_;  // the content problem already logged
};

// Content fields: radius (default 0.5).
class CircleCollider2D : public Collider2D {
  public:
    static void Fields(FieldTable& t);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Shape LocalShape() const override;
    std::string Problem() const override;

  private:
    float radius_ = 0.5F;
};

// Content fields: size (default [1, 1]).
class BoxCollider2D : public Collider2D {
  public:
    static void Fields(FieldTable& t);
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    Shape LocalShape() const override;
    std::string Problem() const override;

  private:
    Vec2 size_{1, 1};
};

// A convex polygon of 3 to 8 corners in either winding. Content fields: points (default a
// unit square).
class PolygonCollider2D : public Collider2D {
  public:
    static void Fields(FieldTable& t);
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    Shape LocalShape() const override;
    std::string Problem() const override;

  private:
    std::vector<Vec2> points_{{-0.5F, -0.5F}, {0.5F, -0.5F}, {0.5F, 0.5F}, {-0.5F, 0.5F}};
};

}  // namespace engine

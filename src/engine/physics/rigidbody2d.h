#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
void from_json(const Json& j, RigidbodyType2D& type);

// A body in the physics world that carries the colliders of its object and of its children.
// Dynamic bodies are moved by the solver (pushed out of solid colliders, by velocity and
// forces) and write their pose back to the transform after each step; kinematic bodies move
// only by velocity or MovePosition and push dynamic ones; static bodies stay where their
// transform puts them. Moving the transform moves the body before the next step or query;
// a dynamic body moved less than kSweepLimit since the last step travels the way in the
// step (as MovePosition), so that solid colliders stop it, and ends exactly at its
// transform when nothing is in the way. Farther moves, and other bodies, teleport.
// Content fields: bodyType, mass, useAutoMass, linearDamping, angularDamping, freezeRotation,
// velocity, angularVelocity.
class Rigidbody2D : public Component {
  public:
    static constexpr float kSweepLimit = 1.5F;

    ~Rigidbody2D() override;

    static void Fields(FieldTable& t);

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    // Of a dynamic body; ignored by the others. Positive.
    float mass() const;
    void SetMass(float mass);
    // Mass from the colliders' densities and areas instead of `mass`.
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool automatic);
    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    float angularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, anticlockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The body's pose (its transform's, outside the simulation).
    Vec2 position() const;
    float rotation() const;

    // Moves the body to `target` during the next step, sweeping and pushing on the way (a
    // dynamic body is stopped by what it meets); its own velocity is kept.
    void MovePosition(Vec2 target);
    // A force for the next step, at the centre of mass (world units, mass units).
    void AddForce(Vec2 force);

    // In the simulation: the component is active and enabled.
    bool simulated() const { return body_ != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void Apply();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05F;
    bool freezeRotation_ = false;
    Vec2 velocity_;
    float angularVelocity_ = 0;
    std::optional<Vec2> moveTarget_;
    Vec2 keptVelocity_;
    // The transform's pose as last read or written by the world, to notice moves by others.
    Vec2 seenPosition_;
    float seenRotation_ = 0;
    // The body's pose as last set or read, to write back only what the solver changed.
    Vec2 bodyPosition_;
    float bodyAngle_ = 0;
    // Where the last step left the body and its transform: a dynamic body whose transform
    // moved since is swept there from the step's start, so that what is solid stops it.
    Vec2 stepPosition_;
    Vec2 steppedTransform_;
    bool sweeping_ = false;
    std::uint32_t serial_ = 0;
};

}  // namespace engine

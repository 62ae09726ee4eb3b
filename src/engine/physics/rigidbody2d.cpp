/*
 * Keeps a body's settings on the component and mirrors them into the physics world while it is
 * enabled. Setters store the value first, so it holds without a Box2D body too; most then have the
 * world apply all settings again, while the velocity setters write to the body directly. Getters
 * for motion and pose prefer the live body and fall back to the stored value or the transform.
 * MovePosition only records a target, which the world's next step turns into motion.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Matching is exact, so "dynamic" is refused like a number would be; on a throw `type` keeps its
// old value.
void from_json(const Json& j, RigidbodyType2D& type) {
    if (j.is_string()) {
        auto name = j.get<std::string>();
        if (name == "Dynamic") {
            type = RigidbodyType2D::Dynamic;
            return;
        }
        if (name == "Kinematic") {
            type = RigidbodyType2D::Kinematic;
            return;
        }
        if (name == "Static") {
            type = RigidbodyType2D::Static;
            return;
        }
    }
    throw ContentError("expected one of Dynamic, Kinematic, Static");
}

Rigidbody2D::~Rigidbody2D() {
    // Null when the component was never enabled or the world was destroyed first, as the world's
    // destructor clears it.
    if (world_) {
        world_->RemoveBody(*this);
    }
}

void Rigidbody2D::Fields(FieldTable& t) {
    t.Add("bodyType", &Rigidbody2D::SetBodyType)
        .Add("mass", &Rigidbody2D::SetMass)
        .Add("useAutoMass", &Rigidbody2D::SetUseAutoMass)
        .Add("linearDamping", &Rigidbody2D::SetLinearDamping)
        .Add("angularDamping", &Rigidbody2D::SetAngularDamping)
        .Add("freezeRotation", &Rigidbody2D::SetFreezeRotation)
        .Add("velocity", &Rigidbody2D::SetVelocity)
        .Add("angularVelocity", &Rigidbody2D::SetAngularVelocity);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::Get(Engine::Current()).AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) {
        // Saved before RemoveBody, since both getters read the live body. During a pending move
        // velocity() gives the kept velocity, so the travelling speed isn't stored.
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
        world_->RemoveBody(*this);
    }
}

void Rigidbody2D::Apply() {
    if (world_) {
        world_->ApplyBody(*this);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    type_ = type;
    Apply();
}

float Rigidbody2D::mass() const {
    // The automatic mass exists only on a live dynamic body; otherwise the configured value is
    // returned, even with useAutoMass on.
    if (body_ && useAutoMass_ && type_ == RigidbodyType2D::Dynamic) {
        return body_->GetMass();
    }
    return mass_;
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well. The
    // previous mass stays.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Debug::LogError("Rigidbody2D on \"" + name() + "\": mass must be positive, not " +
                        std::to_string(mass));
        return;
    }
    mass_ = mass;
    Apply();
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
    useAutoMass_ = automatic;
    Apply();
}

void Rigidbody2D::SetLinearDamping(float damping) {
    // Negative damping becomes 0, and so does NaN, because std::max returns its first argument
    // when the comparison is false.
    linearDamping_ = std::max(0.0F, damping);
    Apply();
}

void Rigidbody2D::SetAngularDamping(float damping) {
    angularDamping_ = std::max(0.0F, damping);
    Apply();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    Apply();
}

Vec2 Rigidbody2D::velocity() const {
    if (body_) {
        // While a target is set the body may carry the speed of the move, so callers get the
        // velocity it will have afterwards.
        b2Vec2 v =
            moveTarget_ ? b2Vec2(keptVelocity_.x, keptVelocity_.y) : body_->GetLinearVelocity();
        return {v.x, v.y};
    }
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (moveTarget_) {
        // Writing to the body here would be lost, as the step overwrites its velocity to reach the
        // target.
        keptVelocity_ = velocity;
    } else if (body_ && type_ != RigidbodyType2D::Static) {
        body_->SetLinearVelocity({velocity.x, velocity.y});
    }
}

float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians: a body turning at pi per second reads as 180 here.
    return body_ ? body_->GetAngularVelocity() / kDegToRad : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_ && type_ != RigidbodyType2D::Static) {
        body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    }
}

Vec2 Rigidbody2D::position() const {
    if (body_) {
        const b2Vec2& p = body_->GetPosition();
        return {p.x, p.y};
    }
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() / kDegToRad : transform().rotation();
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (!body_) {
        return;
    }
    // Only the first call before a step saves the velocity; another call just replaces the target,
    // so 3 and then 5 heads for 5.
    if (!moveTarget_) {
        keptVelocity_ = velocity();
    }
    moveTarget_ = target;
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (body_ && type_ == RigidbodyType2D::Dynamic) {
        // Box2D sums forces until the step and then clears them, so a lasting push needs a call
        // before each step.
        body_->ApplyForceToCenter({force.x, force.y}, true);
    }
}

}  // namespace engine

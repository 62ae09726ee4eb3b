// Bodies: a rigidbody in Box2D, its mass, its moves and what it writes back.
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

// Does nothing for a body already in the world. The serial is given at the first add and kept
// after that, so a body switched off and on returns to its old place in bodies_, which stays
// sorted by serial.
void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body_) {
        return;
    }
    rb.world_ = this;
    if (rb.serial_ == 0) {
        rb.serial_ = nextSerial_++;
    }
    auto at =
        std::lower_bound(bodies_.begin(), bodies_.end(), rb.serial_,
                         [](const Rigidbody2D* b, std::uint32_t s) { return b->serial_ < s; });
    bodies_.insert(at, &rb);

    Transform& t = rb.transform();
    Vec2 p = t.position().xy();
    float degrees = t.rotation();
    b2BodyDef def;
    def.type = BodyTypeOf(rb.type_);
    def.position.Set(p.x, p.y);
    def.angle = degrees * kDegToRad;
    if (rb.type_ != RigidbodyType2D::Static) {
        def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
        def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    }
    def.linearDamping = rb.linearDamping_;
    def.angularDamping = rb.angularDamping_;
    def.fixedRotation = rb.freezeRotation_;
    rb.body_ = world_->CreateBody(&def);
    rb.seenPosition_ = p;
    rb.seenRotation_ = degrees;
    // Two baselines are kept: seenPosition_ and seenRotation_ hold the transform as last read,
    // bodyPosition_ and bodyAngle_ the pose Box2D last gave. WriteBack compares the latter
    // exactly, so they are read from the body and not copied from the transform.
    rb.bodyPosition_ = {rb.body_->GetPosition().x, rb.body_->GetPosition().y};
    rb.bodyAngle_ = rb.body_->GetAngle();
    rb.stepPosition_ = rb.bodyPosition_;
    rb.steppedTransform_ = p;
    ApplyMass(rb);
    // Colliders below it that stood on their own (or on a farther body) move onto it.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
        if (c->registered_ && c->world_ == this && NearestBody(*c) != c->rigidbody_) {
            Rebuild(*c);
        }
    }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) {
        rb.world_ = nullptr;
        return;
    }
    std::vector<Collider2D*> attached;
    // Shapes must be dropped before DestroyBody, which frees the body's fixtures and would leave
    // fixture_ dangling. DropShape also clears rigidbody_, so the list remembers who was attached.
    for (Collider2D* c : colliders_) {
        if (c->rigidbody_ == &rb) {
            DropShape(*c);
            attached.push_back(c);
        }
    }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    rb.moveTarget_.reset();
    rb.sweeping_ = false;
    std::erase(bodies_, &rb);
    // Its colliders stay in the world, on another body or on their own.
    for (Collider2D* c : attached) {
        PlaceShape(*c);
    }
}

void PhysicsWorld::ApplyBody(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body) {
        return;
    }
    if (body->GetType() != BodyTypeOf(rb.type_)) {
        body->SetType(BodyTypeOf(rb.type_));
    }
    body->SetLinearDamping(rb.linearDamping_);
    body->SetAngularDamping(rb.angularDamping_);
    body->SetFixedRotation(rb.freezeRotation_);
    // Comes last because changing the type or fixed rotation makes Box2D recompute the mass from
    // densities, which would overwrite a set mass.
    ApplyMass(rb);
}

// Must run again whenever the body's fixtures change, as Box2D then recomputes mass from
// densities. The reset makes the ratio start from the density mass and not from an earlier
// scaling. With a density mass of 2, inertia 0.5 and mass_ 6, the ratio is 3 and the inertia
// becomes 1.5. Without density mass the inertia is left as it is.
void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody) {
        return;
    }
    body->ResetMassData();
    if (rb.useAutoMass_) {
        return;
    }
    b2MassData data;
    body->GetMassData(&data);
    float ratio = data.mass > 0 ? rb.mass_ / data.mass : 1;
    data.I *= ratio;
    data.mass = rb.mass_;
    body->SetMassData(&data);
}

// Carries a transform change made outside the simulation to the body as a jump. SetTransform does
// not wake a sleeping body, hence the SetAwake. Reading the body pose back keeps WriteBack from
// taking the jump for simulated motion.
void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    Vec2 p = t.position().xy();
    float degrees = t.rotation();
    if (p == rb.seenPosition_ && degrees == rb.seenRotation_) {
        return;
    }
    rb.body_->SetTransform({p.x, p.y}, degrees * kDegToRad);
    rb.body_->SetAwake(true);
    rb.seenPosition_ = p;
    rb.seenRotation_ = degrees;
    rb.bodyPosition_ = {rb.body_->GetPosition().x, rb.body_->GetPosition().y};
    rb.bodyAngle_ = rb.body_->GetAngle();
}

// Turns a moved transform of a dynamic body into a move from stepPosition_ to the new place, so
// that colliders in between can stop it. An explicit move target takes precedence, and a distance
// above kSweepLimit stays a jump.
void PhysicsWorld::PrepareSweep(Rigidbody2D& rb) {
    if (rb.type_ != RigidbodyType2D::Dynamic || rb.moveTarget_) {
        return;
    }
    Transform& t = rb.transform();
    Vec2 p = t.position().xy();
    if (p == rb.steppedTransform_ ||
        Vec2::Distance(p, rb.stepPosition_) > Rigidbody2D::kSweepLimit) {
        return;
    }
    // A query may have put the body at its transform already: back to the step's start.
    float degrees = t.rotation();
    // Saved here and put back by FinishMove, so the move does not alter the body's own velocity.
    rb.keptVelocity_ = {rb.body_->GetLinearVelocity().x, rb.body_->GetLinearVelocity().y};
    rb.body_->SetTransform({rb.stepPosition_.x, rb.stepPosition_.y}, degrees * kDegToRad);
    rb.moveTarget_ = p;
    rb.sweeping_ = true;
    rb.seenPosition_ = p;
    rb.seenRotation_ = degrees;
    rb.bodyAngle_ = rb.body_->GetAngle();
}

// Needs moveTarget_ to be set. Target and sweep flag are cleared before the static case returns,
// so neither reaches a later step.
void PhysicsWorld::FinishMove(Rigidbody2D& rb) {
    Vec2 target = *rb.moveTarget_;
    rb.moveTarget_.reset();
    bool swept = std::exchange(rb.sweeping_, false);
    if (rb.type_ == RigidbodyType2D::Static) {
        return;
    }
    rb.body_->SetLinearVelocity({rb.keptVelocity_.x, rb.keptVelocity_.y});
    const b2Vec2& end = rb.body_->GetPosition();
    // Nothing stops a kinematic body, and a free move ends exactly where it was sent.
    bool arrived = rb.type_ == RigidbodyType2D::Kinematic ||
                   Vec2::Distance({end.x, end.y}, target) <= kPlacementTolerance * 10;
    if (arrived) {
        rb.body_->SetTransform({target.x, target.y}, rb.body_->GetAngle());
    }
    if (swept) {
        // The transform is at the target already; a blocked body writes where it stopped.
        rb.bodyPosition_ = target;
        if (arrived) {
            rb.bodyAngle_ = rb.body_->GetAngle();
        }
    }
}

void PhysicsWorld::WriteBack(Rigidbody2D& rb) {
    if (rb.type_ == RigidbodyType2D::Static) {
        return;
    }
    const b2Vec2& p = rb.body_->GetPosition();
    float angle = rb.body_->GetAngle();
    bool moved = p.x != rb.bodyPosition_.x || p.y != rb.bodyPosition_.y;
    bool turned = angle != rb.bodyAngle_;
    if (!moved && !turned) {
        return;
    }
    Transform& t = rb.transform();
    if (moved) {
        // Box2D has no z, so the transform keeps its own.
        t.SetPosition({p.x, p.y, t.position().z});
    }
    if (turned) {
        t.SetRotation(angle / kDegToRad);
    }
    // Read back from the transform, since converting through parents and degrees can round.
    // Otherwise SyncBody would see a difference and move the body again.
    rb.seenPosition_ = t.position().xy();
    rb.seenRotation_ = t.rotation();
    rb.bodyPosition_ = {p.x, p.y};
    rb.bodyAngle_ = angle;
}

}  // namespace engine

// Shapes: a collider's fixture, placed on its body or on the static ground.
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

// The serial survives removal, so a collider that returns keeps its place in query results.
// colliders_ must stay sorted by serial, because UpdateTriggers searches it by halves. The
// collider counts as registered even if PlaceShape leaves it without a fixture, which lets
// SyncCollider try again later.
void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.registered_) {
        return;
    }
    c.world_ = this;
    if (c.serial_ == 0) {
        c.serial_ = nextSerial_++;
    }
    auto at = std::lower_bound(colliders_.begin(), colliders_.end(), c.serial_,
                               [](const Collider2D* x, std::uint32_t s) { return x->serial_ < s; });
    colliders_.insert(at, &c);
    c.registered_ = true;
    PlaceShape(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool reportExits) {
    if (!c.registered_) {
        c.world_ = nullptr;
        return;
    }
    // DropShape clears rigidbody_, but the exit reports below must still reach the body's object.
    Ref<Rigidbody2D> ownRb = c.rigidbody_;
    DropShape(c);
    c.registered_ = false;
    c.world_ = nullptr;
    std::erase(colliders_, &c);

    // Pairs are copied out and erased before any hook runs, because a hook may change contacts_.
    // They are erased even when no exits are reported.
    std::vector<Contact> gone;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.a.get() == &c || it->second.b.get() == &c) {
            gone.push_back(it->second);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    if (!reportExits) {
        return;
    }
    for (const Contact& contact : gone) {
        // The collider's own side hears of its body as it was.
        Collider2D* a = contact.a.get();
        Collider2D* b = contact.b.get();
        if (!a || !b) {
            continue;
        }
        // The pair has already left contacts_, so there is nothing to test it against, and the
        // exit goes out regardless.
        auto always = [] { return true; };
        if (contact.enteredA) {
            Send(Report::Exit, *a, a == &c ? ownRb.get() : a->rigidbody_, *b, always);
        }
        // The first Send ran hooks that may have destroyed either collider, so both references are
        // tested again.
        if (contact.enteredB && contact.a && contact.b) {
            Send(Report::Exit, *b, b == &c ? ownRb.get() : b->rigidbody_, *a, always);
        }
    }
}

void PhysicsWorld::DropShape(Collider2D& c) {
    if (c.fixture_) {
        b2Body* body = c.fixture_->GetBody();
        body->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        if (c.rigidbody_ && c.rigidbody_->body_ == body) {
            // Destroying a fixture makes Box2D recompute the mass from densities, so a set mass
            // must be applied again.
            ApplyMass(*c.rigidbody_);
        }
    }
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    c.rigidbody_ = nullptr;
}

// Leaves contacts_ alone. Pairs are keyed by serial, so one that still overlaps after the rebuild
// goes on as a stay, without an exit and a new enter.
void PhysicsWorld::Rebuild(Collider2D& c) {
    DropShape(c);
    PlaceShape(c);
}

// Expects the collider to have no shape, since fixture_ and ownBody_ are overwritten. Scale and
// layer are recorded before the early returns, so that SyncCollider can notice a later scale
// change and try again.
void PhysicsWorld::PlaceShape(Collider2D& c) {
    Transform& t = c.transform();
    c.placedScale_ = t.lossyScale();
    c.placedLayer_ = c.gameObject().layer();
    if (!c.isActiveAndEnabled()) {
        return;  // pending destruction: it leaves at the next step
    }
    std::string problem = c.Problem();
    if (!problem.empty()) {
        // The same problem is logged once, until the content becomes valid or the problem changes.
        if (problem != c.reported_) {
            c.reported_ = problem;
            Debug::LogError(ClassNameOf(typeid(c)) + " on \"" + c.name() + "\": " + problem +
                            "; it stays out of the physics world");
        }
        return;
    }
    c.reported_.clear();

    Rigidbody2D* rb = NearestBody(c);
    Transform& frame = rb ? rb->transform() : t;
    Vec2 origin = frame.position().xy();
    float angle = frame.rotation() * kDegToRad;
    // Goes through world space into the body's frame, which bakes scale and child offset into the
    // shape. For an unrotated body at (10, 0) and a collider object at (12, 0) with scale 2, local
    // (0.5, 0) becomes world (13, 0) and body (3, 0).
    auto toBody = [&](Vec2 local) {
        return ToFrame(t.TransformPoint(Vec3(local)).xy(), origin, angle);
    };

    Collider2D::Shape local = c.LocalShape();
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2Shape* shape = nullptr;
    if (local.circle) {
        Vec3 s = c.placedScale_;
        // A circle cannot become an ellipse, so the larger axis counts: scale (2, -3) turns radius
        // 0.5 into 1.5.
        float radius = local.radius * std::max(std::abs(s.x), std::abs(s.y));
        if (!(radius > 0)) {
            return;  // scaled to nothing
        }
        Vec2 center = toBody(local.center);
        circle.m_p.Set(center.x, center.y);
        circle.m_radius = radius;
        shape = &circle;
    } else {
        std::vector<Vec2> points;
        for (Vec2 p : local.points) {
            points.push_back(toBody(p));
        }
        if (!IsConvexPolygon(points, b2_linearSlop)) {
            return;  // scaled to nothing
        }
        std::vector<b2Vec2> corners;
        for (Vec2 p : points) {
            corners.emplace_back(p.x, p.y);
        }
        // A mirrored scale reverses the winding of the corners, which does no harm: Set builds the
        // hull and orders it itself.
        polygon.Set(corners.data(), static_cast<int32>(corners.size()));
        shape = &polygon;
    }

    b2Body* body = nullptr;
    if (rb) {
        body = rb->body_;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(origin.x, origin.y);
        def.angle = angle;
        body = c.ownBody_ = world_->CreateBody(&def);
        c.seenPosition_ = origin;
        c.seenRotation_ = frame.rotation();
    }
    b2FixtureDef def;
    def.shape = shape;
    def.density = c.density_;
    def.friction = 0.4F;
    def.restitution = 0;
    def.isSensor = c.isTrigger_;
    // ColliderOf reads this pointer back, so the fixture must be gone before the collider is.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    // Box2D clones the shape, so the local circle or polygon may go out of scope.
    c.fixture_ = body->CreateFixture(&def);
    c.rigidbody_ = rb;
    if (rb) {
        c.placedOffset_ = ToFrame(t.position().xy(), origin, angle);
        c.placedAngle_ = t.rotation() - frame.rotation();
        ApplyMass(*rb);
    }
}

// Runs from cheap comparisons to a rebuild only where needed. The parent walk happens just for
// full, so without it a change of parent alone can go unnoticed.
void PhysicsWorld::SyncCollider(Collider2D& c, bool full) {
    Transform& t = c.transform();
    if (!c.fixture_) {
        // Out for its scale (or its content): back when the scale changes.
        if (c.isActiveAndEnabled() && t.lossyScale() != c.placedScale_) {
            Rebuild(c);
        }
        return;
    }
    // Bodies come and go eagerly; only a collider moved under another parent needs the walk.
    if (t.lossyScale() != c.placedScale_ || (full && NearestBody(c) != c.rigidbody_)) {
        Rebuild(c);
        return;
    }
    if (c.ownBody_) {
        Vec2 p = t.position().xy();
        float degrees = t.rotation();
        if (p != c.seenPosition_ || degrees != c.seenRotation_) {
            c.ownBody_->SetTransform({p.x, p.y}, degrees * kDegToRad);
            c.seenPosition_ = p;
            c.seenRotation_ = degrees;
        }
    } else if (c.rigidbody_ && &c.rigidbody_->gameObject() != &c.gameObject()) {
        Transform& frame = c.rigidbody_->transform();
        Vec2 offset =
            ToFrame(t.position().xy(), frame.position().xy(), frame.rotation() * kDegToRad);
        float turn = t.rotation() - frame.rotation();
        if ((offset - c.placedOffset_).Length() > kPlacementTolerance ||
            std::abs(turn - c.placedAngle_) > kPlacementTolerance) {
            Rebuild(c);
            return;
        }
    }
    if (c.gameObject().layer() != c.placedLayer_) {
        c.placedLayer_ = c.gameObject().layer();
        // Makes Box2D filter the existing contacts again; a new layer alone would not affect them.
        c.fixture_->Refilter();
    }
}

}  // namespace engine

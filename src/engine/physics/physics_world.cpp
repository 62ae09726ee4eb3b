/*
 * Mirrors rigidbodies and colliders into a Box2D world and keeps both sides in step. Transforms
 * are copied into bodies and shapes, the solver runs, and bodies it moved are written back to
 * their transforms. Step does this once per run of the physics phase and then works out trigger
 * overlaps itself, comparing them with the pairs remembered in contacts_ to report enter, stay and
 * exit. Queries sync transforms first, so they see moves made since the last step. Bodies and
 * colliders are listed by serial, which fixes the order of work and reports.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/polygon.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

// PlaceShape stores the collider's address in the fixture it creates; this is the way back from
// Box2D to the component.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The lower serial goes in the high half, so either argument order gives one key: (7, 3) and (3,
// 7) both give 3 * 2^32 + 7. Sorted keys therefore run by lower serial, then by higher.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) {
        std::swap(a, b);
    }
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// The range test comes before the shift, because shifting by a negative count is undefined.
bool InMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < LayerTable::kCount &&
           ((mask >> static_cast<unsigned>(layer)) & 1U) != 0;
}

// Box2D matches bounding boxes alone here, so what is reported is a candidate and callers still
// need an exact shape test.
template <class F>
void Query(const b2World& world, const b2AABB& box, F&& report) {
    struct Callback : b2QueryCallback {
        explicit Callback(F& f) : fn(f) {}
        bool ReportFixture(b2Fixture* fixture) override {
            fn(fixture);
            // True tells Box2D to go on; false would end the query at the first fixture.
            return true;
        }
        F& fn;
    } callback(report);
    world.QueryAABB(&callback, box);
}

// The nearest simulated rigidbody of the collider's object or its parents.
Rigidbody2D* NearestBody(const Collider2D& collider) {
    for (Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        Rigidbody2D* first = t->gameObject().GetComponent<Rigidbody2D>();
        if (first && first->simulated()) {
            return first;
        }
        // GetComponent gives one body. If that one is not simulated, another on the same object
        // may be, so the full list is built just in this rarer case.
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

// Dynamic leaves the switch and shares the final return with any value outside the enum.
b2BodyType BodyTypeOf(RigidbodyType2D type) {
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
Vec2 ToFrame(Vec2 world, Vec2 origin, float angle) {
    // Undoes the frame's translation, then its rotation. World (3, 2) seen from origin (1, 2)
    // turned by 90 degrees: d is (2, 0), and the result is (0, -2).
    float c = std::cos(angle);
    float s = std::sin(angle);
    Vec2 d = world - origin;
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

// Relative poses are recomputed through sine and cosine and differ by rounding. Without this
// slack, colliders on child objects could be rebuilt at sync after sync. It serves for distances
// and for angles in degrees.
constexpr float kPlacementTolerance = 1e-5F;

}  // namespace

// Solid contacts follow the layer matrix; triggers never touch the solver, they are found
// after each step.
class LayerFilter : public b2ContactFilter {
  public:
    // Keeps a reference, so edits to the matrix count without a new filter; the matrix must
    // outlive it.
    explicit LayerFilter(const CollisionMatrix& matrix) : matrix_(matrix) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (a->IsSensor() || b->IsSensor()) {
            return false;
        }
        // Reads the layer noted at placement, not the object's current one. SyncCollider brings it
        // up to date and asks Box2D to filter again.
        return matrix_.Collides(ColliderOf(a)->placedLayer_, ColliderOf(b)->placedLayer_);
    }

  private:
    const CollisionMatrix& matrix_;
};

// Returns the installed world if there is one. A bad settings file makes this throw ContentError
// with nothing installed; Get is the variant that carries on.
PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* installed = Find(engine)) {
        return *installed;
    }
    auto settings = PhysicsSettings::Load(
        engine.app().assetsDir / "ProjectSettings" / "Physics2D.json", engine.layers());
    return engine.services().Provide(
        std::make_unique<PhysicsWorld>(Key{}, engine, std::move(settings)));
}

PhysicsWorld* PhysicsWorld::Find(Engine& engine) {
    return engine.services().Find<PhysicsWorld>();
}

PhysicsWorld& PhysicsWorld::Get(Engine& engine) {
    if (PhysicsWorld* installed = Find(engine)) {
        return *installed;
    }
    try {
        return Install(engine);
    } catch (const ContentError& e) {
        Debug::LogError(std::string(e.what()) + "; physics runs with the default settings");
        // The fallback becomes the installed service, so later calls find it and do not read and
        // log the bad file again.
        return engine.services().Provide(
            std::make_unique<PhysicsWorld>(Key{}, engine, PhysicsSettings{}));
    }
}

PhysicsWorld::PhysicsWorld(Key, Engine& engine, PhysicsSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      filter_(std::make_unique<LayerFilter>(settings_.matrix)),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    // Box2D keeps this as a raw pointer, so filter_ has to stay alive as long as the world steps.
    world_->SetContactFilter(filter_.get());
    // Bodies moved by their transforms must always meet what they touch.
    world_->SetAllowSleeping(false);
    // The hook captures this, which is why the destructor removes it before anything else.
    hook_ = engine_.AddHook(Phase::Physics, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveHook(hook_);
    // Components can outlive this world. Clearing their pointers keeps their destructors and
    // setters from calling into it or touching freed Box2D objects.
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
        c->registered_ = false;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
    }
    world_.reset();
}

// Box2D decides on a contact when it is made, so existing ones need Refilter to be judged again.
// Trigger pairs need nothing: each step reads the matrix afresh, and a pair now ignored ends with
// an exit.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    settings_.matrix.Set(a, b, collide);
    for (Collider2D* c : colliders_) {
        if (c->fixture_) {
            c->fixture_->Refilter();
        }
    }
}

// Bodies ---------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body_) {
        return;
    }
    rb.world_ = this;
    // Zero means never joined. The serial is kept on removal, so a body that is switched off and
    // on returns to its old place in the order. Colliders draw from the same counter.
    if (rb.serial_ == 0) {
        rb.serial_ = nextSerial_++;
    }
    // Inserting at the lower bound keeps bodies_ sorted; a returning body can have a lower serial
    // than those present.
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
    // Two records of the pose are kept: seen is the transform as last copied in, body is the Box2D
    // pose as last matched to it. SyncBody compares the first to notice moves by game code,
    // WriteBack the second to notice moves by the solver.
    rb.seenPosition_ = p;
    rb.seenRotation_ = degrees;
    rb.bodyPosition_ = {rb.body_->GetPosition().x, rb.body_->GetPosition().y};
    rb.bodyAngle_ = rb.body_->GetAngle();
    // The starting point for PrepareSweep, so a body that has just joined does not count as moved.
    rb.stepPosition_ = rb.bodyPosition_;
    rb.steppedTransform_ = p;
    ApplyMass(rb);
    // Colliders below it that stood on their own (or on a farther body) move onto it.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
        // Just colliders whose nearest body has changed are rebuilt; one below a still nearer body
        // stays where it is.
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
    // Shapes are dropped before DestroyBody, which would free their fixtures and leave fixture_
    // dangling. DropShape also clears rigidbody_, so the list is needed to find these colliders
    // again afterwards.
    for (Collider2D* c : colliders_) {
        if (c->rigidbody_ == &rb) {
            DropShape(*c);
            attached.push_back(c);
        }
    }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    // A move still under way is forgotten; otherwise it would be carried out when the body is
    // added again.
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
    // densities, which would undo a mass set by hand.
    ApplyMass(rb);
}

// Must follow each change of fixtures, since Box2D derives mass from their densities. With
// useAutoMass_ that result stands. Otherwise mass_ replaces it and the inertia is scaled alike: a
// computed mass of 2 and inertia of 0.5 with mass_ 6 give ratio 3 and inertia 1.5. With no
// computed mass the ratio is 1.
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

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    Vec2 p = t.position().xy();
    float degrees = t.rotation();
    // Exact comparison is intended: seen holds the very values read from the transform, so any
    // difference is a real change. An unchanged transform leaves the body where the solver put it.
    if (p == rb.seenPosition_ && degrees == rb.seenRotation_) {
        return;
    }
    rb.body_->SetTransform({p.x, p.y}, degrees * kDegToRad);
    rb.body_->SetAwake(true);
    rb.seenPosition_ = p;
    rb.seenRotation_ = degrees;
    // Recorded so that WriteBack does not take this placement for movement by the solver.
    rb.bodyPosition_ = {rb.body_->GetPosition().x, rb.body_->GetPosition().y};
    rb.bodyAngle_ = rb.body_->GetAngle();
}

// Turns a small move of a dynamic body's transform into motion the solver can block, instead of a
// jump into or through a wall. Moves beyond kSweepLimit are left to SyncBody, which places the
// body directly, and a move target already set takes precedence.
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
    // Step replaces the velocity to reach the target; FinishMove puts this one back.
    rb.keptVelocity_ = {rb.body_->GetLinearVelocity().x, rb.body_->GetLinearVelocity().y};
    // Just the position is swept. The new rotation applies at once.
    rb.body_->SetTransform({rb.stepPosition_.x, rb.stepPosition_.y}, degrees * kDegToRad);
    rb.moveTarget_ = p;
    rb.sweeping_ = true;
    // Marks the transform as taken in. Otherwise the Sync that follows would put the body at the
    // target and there would be nothing left to sweep.
    rb.seenPosition_ = p;
    rb.seenRotation_ = degrees;
    rb.bodyAngle_ = rb.body_->GetAngle();
}

void PhysicsWorld::FinishMove(Rigidbody2D& rb) {
    Vec2 target = *rb.moveTarget_;
    // Cleared before the static return, as Step has already placed a static body at its target.
    rb.moveTarget_.reset();
    bool swept = std::exchange(rb.sweeping_, false);
    if (rb.type_ == RigidbodyType2D::Static) {
        return;
    }
    // The velocity during the step was a means of getting there and must not carry on as momentum.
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
    // Compared with the last known body pose, not with the transform, so a body at rest does not
    // rewrite its transform with rounded values.
    bool moved = p.x != rb.bodyPosition_.x || p.y != rb.bodyPosition_.y;
    bool turned = angle != rb.bodyAngle_;
    if (!moved && !turned) {
        return;
    }
    Transform& t = rb.transform();
    if (moved) {
        // The physics is flat, so z keeps the transform's own value.
        t.SetPosition({p.x, p.y, t.position().z});
    }
    if (turned) {
        t.SetRotation(angle / kDegToRad);
    }
    // Read back from the transform instead of copied from p: under a parent the value returned may
    // differ by rounding, and SyncBody would take that difference for a move by game code.
    rb.seenPosition_ = t.position().xy();
    rb.seenRotation_ = t.rotation();
    rb.bodyPosition_ = {p.x, p.y};
    rb.bodyAngle_ = angle;
}

// Colliders ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.registered_) {
        return;
    }
    // The collider is registered even if PlaceShape then refuses its shape. That lets a later
    // change of content or scale bring it in.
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

// Takes the shape out and ends the collider's trigger pairs. Without reportExits the pairs are
// still forgotten, but no hook runs.
void PhysicsWorld::RemoveCollider(Collider2D& c, bool reportExits) {
    if (!c.registered_) {
        c.world_ = nullptr;
        return;
    }
    // DropShape clears rigidbody_, yet the exit should still reach the body the collider was on.
    Ref<Rigidbody2D> ownRb = c.rigidbody_;
    DropShape(c);
    c.registered_ = false;
    c.world_ = nullptr;
    std::erase(colliders_, &c);

    // Pairs are moved out before a hook runs, since hooks can switch off other colliders and so
    // change contacts_ during the loop.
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
        // These pairs have already left contacts_, so there is nothing to check between
        // components.
        auto always = [] { return true; };
        if (contact.enteredA) {
            Send(Report::Exit, *a, a == &c ? ownRb.get() : a->rigidbody_, *b, always);
        }
        // The first report may have destroyed either collider, so both references are tested
        // again. A side that was not told of the enter is not told of the exit.
        if (contact.enteredB && contact.a && contact.b) {
            Send(Report::Exit, *b, b == &c ? ownRb.get() : b->rigidbody_, *a, always);
        }
    }
}

// Leaves the collider registered but without a shape; calling it with nothing placed does no harm.
// The body is read before the fixture is destroyed, and a rigidbody that lost a fixture gets its
// mass worked out again.
void PhysicsWorld::DropShape(Collider2D& c) {
    if (c.fixture_) {
        b2Body* body = c.fixture_->GetBody();
        body->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        if (c.rigidbody_ && c.rigidbody_->body_ == body) {
            ApplyMass(*c.rigidbody_);
        }
    }
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    c.rigidbody_ = nullptr;
}

// contacts_ is not touched, so a trigger pair still overlapping at the next step goes on with a
// stay instead of an exit and a new enter.
void PhysicsWorld::Rebuild(Collider2D& c) {
    DropShape(c);
    PlaceShape(c);
}

// Expects the old shape to be gone. Scale and layer are noted before the early returns, because
// SyncCollider retries a collider without a shape when its scale differs from the one noted.
void PhysicsWorld::PlaceShape(Collider2D& c) {
    Transform& t = c.transform();
    c.placedScale_ = t.lossyScale();
    c.placedLayer_ = c.gameObject().layer();
    if (!c.isActiveAndEnabled()) {
        return;  // pending destruction: it leaves at the next step
    }
    std::string problem = c.Problem();
    if (!problem.empty()) {
        // The same problem is logged once, not on each retry. Clearing reported_ after a good
        // check lets it be logged again if it returns.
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
    // The shape goes from local space through the transform, scale included, to world space and
    // then into the body's frame. Fixtures have no scale of their own, so it must be baked into
    // the points.
    auto toBody = [&](Vec2 local) {
        return ToFrame(t.TransformPoint(Vec3(local)).xy(), origin, angle);
    };

    Collider2D::Shape local = c.LocalShape();
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2Shape* shape = nullptr;
    if (local.circle) {
        Vec3 s = c.placedScale_;
        // A circle cannot be stretched, so the larger axis counts, and mirroring is ignored:
        // radius 0.5 at scale (2, -3) becomes 1.5.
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
        // Scale can flatten a polygon that passed Problem, and Box2D cannot use corners that
        // nearly coincide; hence the second test with Box2D's own slop.
        if (!IsConvexPolygon(points, b2_linearSlop)) {
            return;  // scaled to nothing
        }
        std::vector<b2Vec2> corners;
        for (Vec2 p : points) {
            corners.emplace_back(p.x, p.y);
        }
        // Set builds the hull itself, so either winding works, including one reversed by a
        // negative scale.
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
        // With no rigidbody, the collider's own transform is the frame, and the seen pose lets
        // SyncCollider move this body later without a rebuild.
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
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    // CreateFixture copies the shape, so the local circle and polygon may go out of scope.
    c.fixture_ = body->CreateFixture(&def);
    c.rigidbody_ = rb;
    if (rb) {
        // The pose relative to the body, against which SyncCollider notices a child that moved on
        // its own.
        c.placedOffset_ = ToFrame(t.position().xy(), origin, angle);
        c.placedAngle_ = t.rotation() - frame.rotation();
        ApplyMass(*rb);
    }
}

// Brings one shape up to date by the cheapest means: moving its own body, filtering again, or a
// rebuild where the geometry in the body's frame has changed. With full set, it also looks for a
// different nearest body.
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
        // A static body of its own can simply be moved, as the shape's points are relative to it.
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
    // The filter reads placedLayer_, so it must change before Refilter. The rebuild paths above
    // return early because PlaceShape has already noted the layer.
    if (c.gameObject().layer() != c.placedLayer_) {
        c.placedLayer_ = c.gameObject().layer();
        c.fixture_->Refilter();
    }
}

void PhysicsWorld::SyncTransforms() {
    // Queries may sync often, so the walk up the parents is left out; a collider moved under
    // another body is noticed at the next step.
    Sync(false);
}

void PhysicsWorld::Sync(bool full) {
    for (Rigidbody2D* rb : bodies_) {
        SyncBody(*rb);
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        SyncCollider(*colliders_[i], full);
    }
}

// Step -----------------------------------------------------------------------------------

void PhysicsWorld::Step() {
    ++steps_;
    // What was destroyed (or switched off without its hooks yet) leaves first.
    for (Ref<Rigidbody2D> rb : std::vector<Ref<Rigidbody2D>>(bodies_.begin(), bodies_.end())) {
        if (rb && rb->body_ && !rb->isActiveAndEnabled()) {
            RemoveBody(*rb);
        }
    }
    // Exit hooks may remove further colliders while this runs, so the copy holds references and
    // each entry is tested again before use.
    for (Ref<Collider2D> c : std::vector<Ref<Collider2D>>(colliders_.begin(), colliders_.end())) {
        if (c && c->registered_ && !c->isActiveAndEnabled()) {
            RemoveCollider(*c, true);
        }
    }
    // Must come before Sync, which would otherwise place these bodies straight at their
    // transforms.
    for (Rigidbody2D* rb : bodies_) {
        PrepareSweep(*rb);
    }
    Sync(true);

    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->moveTarget_) {
            continue;
        }
        Vec2 target = *rb->moveTarget_;
        // The solver does not move static bodies, so they go straight to the target. Others get
        // the velocity that covers the distance in one step: 0.1 to go with a dt of 0.02 gives 5.
        if (rb->type_ == RigidbodyType2D::Static) {
            rb->body_->SetTransform({target.x, target.y}, rb->body_->GetAngle());
        } else {
            const b2Vec2& p = rb->body_->GetPosition();
            rb->body_->SetLinearVelocity({(target.x - p.x) / dt, (target.y - p.y) / dt});
        }
    }

    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);

    // FinishMove sets the pose that WriteBack compares with, so it has to run first. The last two
    // lines record where the next sweep starts.
    for (Rigidbody2D* rb : bodies_) {
        if (rb->moveTarget_) {
            FinishMove(*rb);
        }
        WriteBack(*rb);
        rb->stepPosition_ = {rb->body_->GetPosition().x, rb->body_->GetPosition().y};
        rb->steppedTransform_ = rb->transform().position().xy();
    }
    // Hooks run from here, once Box2D has finished stepping and the loops over bodies_ are done,
    // so they may add or remove bodies and colliders.
    UpdateTriggers();
}

// Triggers -------------------------------------------------------------------------------

std::vector<std::uint64_t> PhysicsWorld::FindTriggerPairs() const {
    std::vector<std::uint64_t> pairs;
    for (const Collider2D* trigger : colliders_) {
        if (!trigger->fixture_ || !trigger->isTrigger_) {
            continue;
        }
        b2Fixture* ft = trigger->fixture_;
        const b2Body* bt = ft->GetBody();
        // The box query gives candidates; b2TestOverlap decides on the real shapes.
        Query(*world_, ft->GetAABB(0), [&](b2Fixture* fo) {
            const b2Body* bo = fo->GetBody();
            // Shapes on one body do not trigger each other; this also skips the trigger itself.
            if (bo == bt) {
                return;
            }
            const Collider2D* other = ColliderOf(fo);
            // Of two triggers the one with the lower serial reports: with 4 and 9, the pair comes
            // from the query of 4, and the query of 9 skips it.
            if (other->isTrigger_ && other->serial_ < trigger->serial_) {
                return;  // found from the other trigger
            }
            // Colliders without a rigidbody sit on static bodies, so at least one side needs a
            // moving type of body for a report.
            if (bt->GetType() == b2_staticBody && bo->GetType() == b2_staticBody) {
                return;
            }
            if (!settings_.matrix.Collides(trigger->placedLayer_, other->placedLayer_)) {
                return;
            }
            if (b2TestOverlap(ft->GetShape(), 0, fo->GetShape(), 0, bt->GetTransform(),
                              bo->GetTransform())) {
                pairs.push_back(PairKey(trigger->serial_, other->serial_));
            }
        });
    }
    // Ascending order is what the merge in UpdateTriggers relies on.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

void PhysicsWorld::UpdateTriggers() {
    // A binary search, which needs colliders_ sorted by serial.
    auto bySerial = [this](std::uint32_t serial) -> Collider2D* {
        auto it =
            std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                             [](const Collider2D* x, std::uint32_t s) { return x->serial_ < s; });
        return it != colliders_.end() && (*it)->serial_ == serial ? *it : nullptr;
    };
    std::vector<std::uint64_t> pairs = FindTriggerPairs();
    std::vector<std::uint64_t> enters;
    std::vector<std::uint64_t> stays;
    std::vector<Contact> exits;
    auto it = contacts_.begin();
    std::size_t i = 0;
    // Merges two sorted sequences, the pairs found now and those remembered. A key just in pairs
    // is an enter, one in both a stay, one just in contacts_ an exit: found {1, 3} against
    // remembered {2, 3} gives enter 1, exit 2, stay 3. All are sorted out before the first hook
    // runs, because hooks can change contacts_.
    while (i < pairs.size() || it != contacts_.end()) {
        if (it == contacts_.end() || (i < pairs.size() && pairs[i] < it->first)) {
            std::uint64_t key = pairs[i++];
            Contact contact{bySerial(static_cast<std::uint32_t>(key >> 32)),
                            bySerial(static_cast<std::uint32_t>(key & 0xFFFFFFFFU))};
            contacts_.emplace_hint(it, key, contact);
            enters.push_back(key);
        } else if (i < pairs.size() && pairs[i] == it->first) {
            stays.push_back(pairs[i++]);
            ++it;
        } else {
            exits.push_back(it->second);
            it = contacts_.erase(it);
        }
    }
    // A hook may switch a collider off, which ends its pairs at once (reporting their exits):
    // each report checks that its pair still stands.
    for (std::uint64_t key : enters) {
        Deliver(Report::Enter, key);
    }
    for (std::uint64_t key : stays) {
        Deliver(Report::Stay, key);
    }
    // These have left contacts_ already, so they are carried as copies instead of keys.
    for (const Contact& contact : exits) {
        DeliverExit(contact);
    }
}

void PhysicsWorld::Deliver(Report report, std::uint64_t key) {
    auto stands = [this, key] { return contacts_.contains(key); };
    for (int side = 0; side < 2; ++side) {
        // Looked up again for the second side, since the first side's hooks may have ended the
        // pair.
        auto found = contacts_.find(key);
        if (found == contacts_.end()) {
            return;
        }
        Contact& contact = found->second;
        Collider2D* a = contact.a.get();
        Collider2D* b = contact.b.get();
        if (!a || !b) {
            return;
        }
        if (side == 1) {
            std::swap(a, b);
        }
        // Set before sending: if a hook ends the pair midway, this side still gets its exit, while
        // a side not yet reached gets neither enter nor exit.
        bool& entered = side == 0 ? contact.enteredA : contact.enteredB;
        if (report == Report::Enter) {
            entered = true;
        } else if (!entered) {
            continue;
        }
        Send(report, *a, a->rigidbody_, *b, stands);
    }
}

void PhysicsWorld::DeliverExit(const Contact& contact) {
    auto always = [] { return true; };
    // Both references are tested for each side, as the first report may destroy a collider.
    if (contact.enteredA && contact.a && contact.b) {
        Send(Report::Exit, *contact.a, contact.a->rigidbody_, *contact.b, always);
    }
    if (contact.enteredB && contact.a && contact.b) {
        Send(Report::Exit, *contact.b, contact.b->rigidbody_, *contact.a, always);
    }
}

// Calls the components of the collider's object, then those of its body's object if that is
// another one. stands is asked before each call, so a pair ended by one component is not reported
// to the next.
void PhysicsWorld::Send(Report report, Collider2D& self, Rigidbody2D* rb, Collider2D& other,
                        const std::function<bool()>& stands) {
    auto sendTo = [&](GameObject& object) {
        const auto& components = object.components();
        // The count is taken up front, so components added by a hook do not hear this report; the
        // second bound covers a list that shrinks meanwhile.
        const std::size_t count = components.size();
        for (std::size_t i = 0; i < count && i < components.size(); ++i) {
            Component& c = *components[i];
            if (!c.isActiveAndEnabled()) {
                continue;
            }
            if (!stands()) {
                return;
            }
            switch (report) {
                case Report::Enter:
                    ComponentAccess::TriggerEnter(c, other);
                    break;
                case Report::Stay:
                    ComponentAccess::TriggerStay(c, other);
                    break;
                case Report::Exit:
                    ComponentAccess::TriggerExit(c, other);
                    break;
            }
        }
    };
    // Hooks on the collider's object may destroy the body, so it is held by reference and tested
    // before use.
    Ref<Rigidbody2D> body = rb;
    GameObject& object = self.gameObject();
    sendTo(object);
    if (body && &body->gameObject() != &object) {
        sendTo(body->gameObject());
    }
}

// Queries --------------------------------------------------------------------------------

bool PhysicsWorld::Live(const Collider2D& c, std::uint32_t layerMask) const {
    // A collider switched off since the last step can still have its fixture, so its state is
    // asked directly. The layer is the object's current one. Triggers count as well as solid
    // colliders.
    return c.fixture_ && c.isActiveAndEnabled() && InMask(layerMask, c.gameObject().layer());
}

namespace {

// Box2D reports in the order of its internal tree, which shifts as things move; sorting makes
// results repeatable.
void BySerial(std::vector<Collider2D*>& found) {
    std::sort(found.begin(), found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, std::uint32_t layerMask) {
    SyncTransforms();
    std::vector<Collider2D*> found;
    b2Vec2 p(point.x, point.y);
    b2AABB box;
    // The query needs an area, so the point gets a tiny box around it; TestPoint then decides
    // exactly.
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

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    auto found = OverlapPointAll(point, layerMask);
    // The front has the lowest serial, so among overlapping colliders the one that first joined
    // wins.
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius,
                                                        std::uint32_t layerMask) {
    // Written as a negation so that NaN is refused too. Zero is allowed.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Debug::LogError("OverlapCircle: the radius must be zero or more, not " +
                        std::to_string(radius));
        return {};
    }
    SyncTransforms();
    std::vector<Collider2D*> found;
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    // The centre is already in the circle's own position, so its transform stays the identity.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    Query(*world_, box, [&](b2Fixture* fixture) {
        Collider2D* c = ColliderOf(fixture);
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
// The shorthands below work on the current engine, and the first call sets up its physics world if
// there is none yet.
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
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return !Current().GetLayerCollision(a, b);
}
// Ignoring is the opposite of colliding, hence the negation here and in the getter. The change
// applies to the running world and is not written to the settings file.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    Current().SetLayerCollision(a, b, !ignore);
}
void Physics2D::SyncTransforms() {
    Current().SyncTransforms();
}

}  // namespace engine

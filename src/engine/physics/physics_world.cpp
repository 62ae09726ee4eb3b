// The world: installing it, its layer matrix and one step.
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

// Solid contacts follow the layer matrix; triggers never touch the solver, they are found
// after each step.
class LayerFilter : public b2ContactFilter {
  public:
    explicit LayerFilter(const CollisionMatrix& matrix) : matrix_(matrix) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (a->IsSensor() || b->IsSensor()) {
            return false;
        }
        return matrix_.Collides(ColliderOf(a)->placedLayer_, ColliderOf(b)->placedLayer_);
    }

  private:
    // Refers to the matrix inside the world's settings_, so an edit there counts without a new
    // filter. settings_ is declared before filter_ and therefore outlives it.
    const CollisionMatrix& matrix_;
};

// Loading comes before Provide, so when it throws ContentError no world has been installed and a
// later call can try again.
PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* installed = Find(engine)) {
        return *installed;
    }
    auto settings = PhysicsSettings::Load(
        engine.content(), engine.app().assetsDir / "ProjectSettings" / "Physics2D.json",
        engine.layers());
    return engine.services().Provide(
        std::make_unique<PhysicsWorld>(Key{}, engine, std::move(settings)));
}

PhysicsWorld* PhysicsWorld::Find(Engine& engine) {
    return engine.services().Find<PhysicsWorld>();
}

// After a bad settings file the default world is installed as the service, so later calls find it
// and don't load or log again. Exceptions other than ContentError pass through.
PhysicsWorld& PhysicsWorld::Get(Engine& engine) {
    if (PhysicsWorld* installed = Find(engine)) {
        return *installed;
    }
    try {
        return Install(engine);
    } catch (const ContentError& e) {
        Debug::LogError(std::string(e.what()) + "; physics runs with the default settings");
        return engine.services().Provide(
            std::make_unique<PhysicsWorld>(Key{}, engine, PhysicsSettings{}));
    }
}

// The initialisers depend on the member order in the class: the filter binds to settings_.matrix,
// so settings_ must exist first. Box2D keeps only a pointer to the filter, which filter_ must own
// for as long as world_ lives.
PhysicsWorld::PhysicsWorld(Key, Engine& engine, PhysicsSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      filter_(std::make_unique<LayerFilter>(settings_.matrix)),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    world_->SetContactFilter(filter_.get());
    // Bodies moved by their transforms must always meet what they touch.
    world_->SetAllowSleeping(false);
    hook_ = engine_.AddHook(Phase::Physics, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveHook(hook_);
    // Colliders and bodies can outlive the world. Clearing their pointers keeps their own later
    // clean-up, such as ~Rigidbody2D testing world_, from reaching into freed Box2D objects.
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

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    settings_.matrix.Set(a, b, collide);
    for (Collider2D* c : colliders_) {
        if (c->fixture_) {
            // Box2D asks the filter when a contact is created and then keeps the contact; Refilter
            // makes it ask again, so pairs already touching follow the new rule too.
            c->fixture_->Refilter();
        }
    }
}

void PhysicsWorld::SyncTransforms() {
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
    // Walks a copy because removal can change colliders_, and the exits it reports run game code
    // that may destroy further colliders; the Ref test skips those.
    for (Ref<Collider2D> c : std::vector<Ref<Collider2D>>(colliders_.begin(), colliders_.end())) {
        if (c && c->registered_ && !c->isActiveAndEnabled()) {
            RemoveCollider(*c, true);
        }
    }
    // Must precede Sync, which brings bodies to their transforms: the sweep needs the way still to
    // be travelled since the last step.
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
        // The solver doesn't move static bodies by velocity, so a target places them directly.
        if (rb->type_ == RigidbodyType2D::Static) {
            rb->body_->SetTransform({target.x, target.y}, rb->body_->GetAngle());
        } else {
            const b2Vec2& p = rb->body_->GetPosition();
            // The speed that covers the whole way in one step: from x = 1 to 1.5 in 0.02 s gives
            // 25 units per second. A dynamic body may still be stopped short by a contact.
            rb->body_->SetLinearVelocity({(target.x - p.x) / dt, (target.y - p.y) / dt});
        }
    }

    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);

    for (Rigidbody2D* rb : bodies_) {
        if (rb->moveTarget_) {
            FinishMove(*rb);
        }
        WriteBack(*rb);
        rb->stepPosition_ = {rb->body_->GetPosition().x, rb->body_->GetPosition().y};
        // Read after WriteBack, so it includes the pose just written; a difference found in the
        // next step then comes from a move made elsewhere.
        rb->steppedTransform_ = rb->transform().position().xy();
    }
    // Comes last so that overlaps are judged at the final poses, and so that handlers which remove
    // bodies can't disturb the loop above.
    UpdateTriggers();
}

}  // namespace engine

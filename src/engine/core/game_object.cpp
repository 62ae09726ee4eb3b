/*
 * Keeps each object's place in the active hierarchy and runs its components' hooks to match. An
 * object is active when its own flag and its parent's hierarchy state both are; changes to the
 * flag or the parent go through RefreshActive, which passes them down the tree. The hooks are held
 * back while the world's `building_` count is not 0.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(Key, World& world, std::string name, std::unique_ptr<Transform> transform)
    : world_(&world), name_(std::move(name)) {
    if (!transform) {
        transform = std::make_unique<Transform>();
    }
    // The raw pointer is taken before ownership moves into components_, where the transform comes
    // first.
    transform_ = transform.get();
    transform->gameObject_ = this;
    // A transform has no steps of its own; it is live from the start.
    transform->awoken_ = transform->started_ = transform->enabledCalled_ = true;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

int GameObject::sceneHandle() const {
    return transform_->root().gameObject().scene_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    world_->Register(c);
    if (world_->building_ == 0 && activeInHierarchy_) {
        ComponentAccess::Awake(c);
        ComponentAccess::SyncEnabled(c);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    Transform* parent = transform_->parent();
    RefreshActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // No change here means none below, so the walk stops.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    if (world_->building_ == 0) {
        // By index: a hook may add components.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now) {
                ComponentAccess::Awake(c);
            }
            ComponentAccess::SyncEnabled(c);
        }
    }
    // A copy, because hooks run by the children may change the list.
    std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        child->gameObject().RefreshActive(activeInHierarchy_);
    }
}

void GameObject::OnParentChanged(int previousScene) {
    Transform* parent = transform_->parent();
    if (!parent) {
        // sceneHandle reads the root's value, so an object that becomes a root needs its own.
        scene_ = previousScene;
    }
    RefreshActive(parent ? parent->gameObject().activeInHierarchy_ : true);
}

}  // namespace engine

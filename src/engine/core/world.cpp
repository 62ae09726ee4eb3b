/*
 * Owns the game objects and drives their components through the frame. Components other than
 * transforms are registered in four lists of raw pointers, which the Run methods walk. Destroy
 * only marks and queues; FlushDestroyed later runs the end-of-life hooks, cleans the lists and
 * frees the memory. Until that flush, pointers to doomed objects stay valid, and the loops here
 * rely on it.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace engine {

World::~World() {
    // Done here so that the hooks still find the world's members alive.
    DestroyAll();
}

GameObject& World::CreateObject(std::string name, std::unique_ptr<Transform> transform) {
    auto object = std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name),
                                               std::move(transform));
    object->scene_ = activeScene_;
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    return ref;
}

void World::Register(Component& c) {
    if (dynamic_cast<Transform*>(&c) != nullptr) {
        return;
    }
    // Entered in all lists at first; FlushDestroyed drops it from those whose hook it turns out
    // not to have.
    starts_.push_back(&c);
    updates_.push_back(&c);
    lateUpdates_.push_back(&c);
    fixedUpdates_.push_back(&c);
}

void World::EndBuild(const std::vector<GameObject*>& roots) {
    // Builds may nest: at depth 2 the inner call only lowers the count to 1, and the outer one
    // wakes the roots it was given.
    if (--building_ == 0) {
        for (GameObject* root : roots) {
            Wake(*root);
        }
    }
}

void World::Wake(GameObject& object) {
    if (!object.activeInHierarchy_ || object.destroyPending_) {
        return;
    }
    // Walked by index because Awake may add components, which then get woken too. The children are
    // copied below because their hooks may reparent them.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        ComponentAccess::Awake(c);
        ComponentAccess::SyncEnabled(c);
    }
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        Wake(child->gameObject());
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Only the root is marked, as DestroyScene picks roots by their handle and a whole tree goes
    // or stays with its root.
    object.transform().root().gameObject().scene_ = kPersistentScene;
}

void World::Destroy(GameObject& object) {
    if (object.destroyPending_) {
        return;
    }
    MarkDestroyed(object);
    doomedObjects_.push_back(&object);
}

// Marks the whole tree at once, so that Find, Roots and Wake pass over it before the flush.
void World::MarkDestroyed(GameObject& object) {
    object.destroyPending_ = true;
    for (auto& c : object.components_) {
        c->destroyPending_ = true;
    }
    for (Transform* child : object.transform().children()) {
        MarkDestroyed(child->gameObject());
    }
}

void World::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Debug::LogError("a transform cannot be destroyed apart from its object \"" +
                        component.name() + "\"");
        return;
    }
    if (component.destroyPending_) {
        return;
    }
    component.destroyPending_ = true;
    doomedComponents_.push_back(&component);
}

void World::DestroyScene(int handle) {
    // Roots returns a list of its own, and Destroy leaves objects_ alone until the flush.
    for (GameObject* root : Roots(handle)) {
        Destroy(*root);
    }
}

std::vector<GameObject*> World::Roots(int sceneHandle) const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (!o->destroyPending_ && o->transform().parent() == nullptr && o->scene_ == sceneHandle) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

void World::RunStarts() {
    // The count is fixed up front, so components registered by a Start wait for the next call.
    const std::size_t count = starts_.size();
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *starts_[i];
        if (ComponentAccess::NeedsStart(c) && c.enabledCalled_) {
            ComponentAccess::Start(c);
            any = true;
        }
    }
    if (any) {
        // Those not yet enabled stay in the list to be started later.
        std::erase_if(starts_, [](Component* c) { return c->started_ || c->destroyPending_; });
    }
}

namespace {

template <class Has, class Call>
bool RunList(const std::vector<Component*>& list, Has has, Call call) {
    bool found = false;
    // Components added during the loop first run in the next one. FlushDestroyed shrinks these
    // lists, so it must not be called from inside a callback here.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *list[i];
        if (ComponentAccess::ReadyForFrame(c) && has(c)) {
            call(c);
            // Asked again because the call itself can show that the component has no such hook;
            // the result marks the lists for cleaning.
            found |= !has(c);
        }
    }
    return found;
}

}  // namespace

void World::RunUpdates() {
    listsDirty_ |= RunList(updates_, &ComponentAccess::HasUpdate, &ComponentAccess::Update);
}

void World::RunLateUpdates() {
    listsDirty_ |=
        RunList(lateUpdates_, &ComponentAccess::HasLateUpdate, &ComponentAccess::LateUpdate);
}

void World::RunFixedUpdates() {
    listsDirty_ |=
        RunList(fixedUpdates_, &ComponentAccess::HasFixedUpdate, &ComponentAccess::FixedUpdate);
}

void World::BroadcastFocus(bool focused) {
    // The sizes are read afresh on each turn, so objects made by a focus hook are told as well.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        if (o.destroyPending_ || !o.activeInHierarchy_) {
            continue;
        }
        for (std::size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            if (c.isActiveAndEnabled()) {
                ComponentAccess::Focus(c, focused);
            }
        }
    }
}

// A plain name matches an active object at any depth, the earliest created first. A path such as
// Menu/Play starts at a root called Menu, and further roots of that name are tried if the first
// has no active Play.
GameObject* World::Find(std::string_view nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : objects_) {
            if (!o->destroyPending_ && o->activeInHierarchy_ && o->name() == nameOrPath) {
                return o.get();
            }
        }
        return nullptr;
    }
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->destroyPending_ || o->transform().parent() || o->name() != rootName) {
            continue;
        }
        Transform* t = o->transform().Find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy_) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

// An object's own components get their hooks before its children's do.
void World::DestroyHooks(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        ComponentAccess::Destroyed(*object.components_[i]);
    }
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        DestroyHooks(child->gameObject());
    }
}

void World::FlushDestroyed() {
    // Set by the Run methods, so the lists are cleaned even when nothing was destroyed.
    bool any = listsDirty_;
    // Every end-of-life hook runs before anything is freed: a hook may destroy more, and what
    // it destroys gets its hooks too.
    std::vector<Component*> components;
    std::vector<GameObject*> objects;
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        any = true;
        // The queues are emptied into locals because hooks may add to them; what they add is
        // handled in the next round.
        auto newComponents = std::exchange(doomedComponents_, {});
        auto newObjects = std::exchange(doomedObjects_, {});
        for (Component* c : newComponents) {
            ComponentAccess::Destroyed(*c);
        }
        for (GameObject* o : newObjects) {
            DestroyHooks(*o);
        }
        components.insert(components.end(), newComponents.begin(), newComponents.end());
        objects.insert(objects.end(), newObjects.begin(), newObjects.end());
    }
    if (any) {
        listsDirty_ = false;
        // The lists hold raw pointers, so doomed components must leave them before being freed
        // below.
        auto gone = [](const Component* c) { return c->destroyPending_; };
        std::erase_if(starts_, gone);
        std::erase_if(updates_, [](Component* c) {
            return c->destroyPending_ || !ComponentAccess::HasUpdate(*c);
        });
        std::erase_if(lateUpdates_, [](Component* c) {
            return c->destroyPending_ || !ComponentAccess::HasLateUpdate(*c);
        });
        std::erase_if(fixedUpdates_, [](Component* c) {
            return c->destroyPending_ || !ComponentAccess::HasFixedUpdate(*c);
        });
    }
    for (Component* c : components) {
        GameObject& owner = *c->gameObject_;
        // Components of a doomed object are freed along with it at the end.
        if (!owner.destroyPending_) {
            std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
        }
    }
    if (objects.empty()) {
        return;
    }
    // First the top of each doomed tree leaves a surviving parent's children. Then the links among
    // the doomed are cut, so the order in which they are freed does not matter.
    for (const auto& o : objects_) {
        Transform& t = o->transform();
        if (o->destroyPending_ && t.parent() && !t.parent()->gameObject().destroyPending_) {
            t.DetachFromParent();
        }
    }
    for (const auto& o : objects_) {
        if (o->destroyPending_) {
            o->transform().parent_ = nullptr;
            o->transform().children_.clear();
        }
    }
    std::erase_if(objects_, [](const auto& o) { return o->destroyPending_; });
}

void World::DestroyAll() {
    // Hooks may create new objects, so the sweep repeats, but no more than 8 times in case they
    // keep doing so.
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
        for (const auto& o : objects_) {
            if (o->transform().parent() == nullptr) {
                Destroy(*o);
            }
        }
        FlushDestroyed();
    }
}

}  // namespace engine

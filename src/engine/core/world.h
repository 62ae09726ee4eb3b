#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class RoutineScheduler;

// Every live game object, the per-frame lists of their components and the deferred
// destruction. Objects belong to a scene through their root: the active scene or the
// persistent one.
class World {
  public:
    static constexpr int kNoScene = 0;
    static constexpr int kPersistentScene = 1;

    explicit World(RoutineScheduler& routines) : routines_(routines) {}
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new root object in the active scene. Without a transform given it gets a plain one.
    GameObject& CreateObject(std::string name, std::unique_ptr<Transform> transform = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // While building (prefab instantiation), new components wait with their Awake until
    // the whole tree exists and is configured; EndBuild wakes the tree.
    void BeginBuild() { ++building_; }
    void EndBuild(const std::vector<GameObject*>& roots);

    int activeScene() const { return activeScene_; }
    void SetActiveScene(int handle) { activeScene_ = handle; }
    // Marks every object of a scene for destruction.
    void DestroyScene(int handle);

    // Frame phases.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedUpdates();
    void BroadcastFocus(bool focused);
    void FlushDestroyed();
    void DestroyAll();

    // The first live, active and enabled component of type T, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_) {
            if (o->destroyPending_ || !o->activeInHierarchy_) {
                continue;
            }
            for (const auto& c : o->components_) {
                if (auto* t = dynamic_cast<T*>(c.get());
                    t && c->enabled() && !c->isDestroyPending()) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy_)) {
                continue;
            }
            for (const auto& c : o->components_) {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    // An active object by name, or by a path of names from a root ("Canvas/Mid").
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> Roots(int sceneHandle) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    RoutineScheduler& routines() const { return routines_; }

  private:
    friend class GameObject;
    void Register(Component& component);
    void Wake(GameObject& object);
    void MarkDestroyed(GameObject& object);
    void DestroyHooks(GameObject& object);

    RoutineScheduler& routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> starts_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> fixedUpdates_;
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    int activeScene_ = kNoScene;
    int building_ = 0;
    bool listsDirty_ = false;
};

}  // namespace engine

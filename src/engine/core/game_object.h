#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class World;

// A named object in a scene: an active flag, a layer, a transform (its first component)
// and further components. Created and destroyed through the World; destruction waits for
// the end of the frame.
class GameObject : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // The scene this object's hierarchy belongs to (see SceneManager).
    int sceneHandle() const;
    bool isDestroyPending() const { return destroyPending_; }

    template <class T>
    T& AddComponent() {
        auto component = std::make_unique<T>();
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T& GetOrAddComponent() {
        T* found = GetComponent<T>();
        return found ? *found : AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object and its descendants, parents before children, siblings in order;
    // objects inactive in the hierarchy are skipped unless asked for.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Collect<T>(*this, includeInactive, out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Only the World makes game objects.
    class Key {
        friend class World;
        Key() = default;
    };
    GameObject(Key, World& world, std::string name, std::unique_ptr<Transform> transform);

  private:
    friend class World;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(int previousScene);
    void RefreshActive(bool parentActive);

    template <class T>
    static void Collect(const GameObject& o, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !o.activeInHierarchy_) {
            return;
        }
        for (const auto& c : o.components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) {
                out.push_back(t);
            }
        }
        for (const Transform* child : o.transform_->children()) {
            Collect<T>(child->gameObject(), includeInactive, out);
        }
    }

    World* world_;
    std::string name_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_;
    int layer_ = 0;
    int scene_ = 0;  // meaningful on roots only
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine

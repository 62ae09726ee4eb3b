#pragma once

#include "engine/core/engine.h"
#include "engine/core/type_name.h"

// A component singleton. `Instance` finds a live, active T in the loaded scenes, or makes a
// scene object named after T with a T on it. The creation step stores the first instance,
// keeps the object's whole hierarchy across scene changes when `DontDestory` says so, and
// calls `OnAwake`. A destroyed instance reads as empty, so the next access finds or makes
// another.
template <class T>
class SingletonMono : public engine::Component {
  public:
    static T& Instance() {
        if (!instance) {
            instance = engine::FindObjectOfType<T>();
        }
        if (!instance) {
            engine::GameObject& object = engine::CreateGameObject(engine::ClassName<T>());
            instance = &object.GetOrAddComponent<T>();
        }
        return *instance;
    }

    virtual bool DontDestory() const = 0;

  protected:
    virtual void OnAwake() = 0;
    virtual void BeforOnDestroy() = 0;

    void Awake() override {
        if (!instance) {
            instance = static_cast<T*>(this);
        }
        if (DontDestory()) {
            engine::DontDestroyOnLoad(transform().root().gameObject());
        }
        OnAwake();
    }
    void OnDestroy() override { BeforOnDestroy(); }

    // For derived classes that replace the creation step and set the instance themselves.
    static bool HasInstance() { return static_cast<bool>(instance); }

  private:
    static inline engine::Ref<T> instance;
};

// The same mechanism under the name the level's managers use.
template <class T>
using GameSingletonMono = SingletonMono<T>;

// A component singleton that always makes its own persistent scene object on first access.
template <class T>
class SingletonAutoMono : public engine::Component {
  public:
    static T& GetInstance() {
        if (!instance) {
            engine::GameObject& object = engine::CreateGameObject(engine::ClassName<T>());
            engine::DontDestroyOnLoad(object);
            instance = &object.AddComponent<T>();
        }
        return *instance;
    }

  private:
    static inline engine::Ref<T> instance;
};

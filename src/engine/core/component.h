#pragma once

#include <cstdint>
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;

// A piece of behaviour on a game object. The engine calls the hooks:
// Awake when created (or when its object first becomes active), OnEnable/OnDisable as it
// becomes active and enabled or stops being so, Start before its first Update, then
// Update, LateUpdate and FixedUpdate (physics step), the trigger hooks from physics,
// OnApplicationFocus, and OnDestroy when it is destroyed at the end of the frame.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyPending() const { return destroyPending_; }

    template <class T>
    T* GetComponent() const;

    // Runs `routine` on this component until it finishes, is stopped, or the component is
    // disabled or destroyed. An inactive component starts nothing and gets an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions only note that a type has no such step, so the frame stops
    // calling it; an override must not call them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

  private:
    friend class GameObject;
    friend class World;
    friend struct ComponentAccess;

    GameObject* gameObject_ = nullptr;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool noFixedUpdate_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyPending_ = false;
    bool destroyHooked_ = false;
    std::uint16_t failedHooks_ = 0;  // one bit per hook that has failed and been logged
};

// The hooks the engine calls, as the one log line of a failing hook names them.
enum class Hook : std::uint8_t {
    Awake,
    OnEnable,
    Start,
    Update,
    LateUpdate,
    FixedUpdate,
    OnDisable,
    OnDestroy,
    OnApplicationFocus,
    OnTriggerEnter2D,
    OnTriggerStay2D,
    OnTriggerExit2D,
};

// The engine's door to the protected hooks; game code has no use for it. A hook that throws
// is logged ("<Type>.<Hook> failed: ...", once per component and hook) and the frame goes
// on, as with routines and posted tasks. A content error passes: it ends the run on purpose.
struct ComponentAccess {
    static void Awake(Component& c);
    static void Start(Component& c);
    static void Update(Component& c) {
        Guarded(c, Hook::Update, [&] { c.Update(); });
    }
    static void LateUpdate(Component& c) {
        Guarded(c, Hook::LateUpdate, [&] { c.LateUpdate(); });
    }
    static void FixedUpdate(Component& c) {
        Guarded(c, Hook::FixedUpdate, [&] { c.FixedUpdate(); });
    }
    static void Focus(Component& c, bool focused) {
        Guarded(c, Hook::OnApplicationFocus, [&] { c.OnApplicationFocus(focused); });
    }
    static void TriggerEnter(Component& c, Collider2D& o) {
        Guarded(c, Hook::OnTriggerEnter2D, [&] { c.OnTriggerEnter2D(o); });
    }
    static void TriggerStay(Component& c, Collider2D& o) {
        Guarded(c, Hook::OnTriggerStay2D, [&] { c.OnTriggerStay2D(o); });
    }
    static void TriggerExit(Component& c, Collider2D& o) {
        Guarded(c, Hook::OnTriggerExit2D, [&] { c.OnTriggerExit2D(o); });
    }
    // OnEnable or OnDisable, whichever brings the component in line with its state.
    static void SyncEnabled(Component& c);
    static void Destroyed(Component& c);
    static bool ReadyForFrame(const Component& c) {
        return c.started_ && c.enabled_ && !c.destroyPending_ && c.enabledCalled_;
    }
    static bool NeedsStart(const Component& c) { return !c.started_ && !c.destroyPending_; }
    static bool HasUpdate(const Component& c) { return !c.noUpdate_; }
    static bool HasLateUpdate(const Component& c) { return !c.noLateUpdate_; }
    static bool HasFixedUpdate(const Component& c) { return !c.noFixedUpdate_; }

  private:
    // Costs nothing while nothing throws; the failure path is out of line.
    template <class Call>
    static void Guarded(Component& c, Hook hook, const Call& call) {
        try {
            call();
        } catch (const ContentError&) {
            throw;
        } catch (...) {
            Failed(c, hook);
        }
    }
    // Inside a catch block: logs the exception in flight, the first time for this hook.
    static void Failed(Component& c, Hook hook);
};

}  // namespace engine

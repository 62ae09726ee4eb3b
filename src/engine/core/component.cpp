/*
 * Runs a component's life cycle: it decides when each creation, enabling and destruction hook is
 * due and keeps a throwing hook from stopping the frame. State changes set a flag first and then
 * call ComponentAccess::SyncEnabled, which compares the wanted state with the last hook sent.
 * Hooks go through Guarded, which hands exceptions other than content errors to Failed for
 * logging. Routines are started under the component's id, so they can later be stopped together.
 */
#include "engine/core/component.h"

#include <exception>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"

namespace engine {
namespace {

const char* HookName(Hook hook) {
    // Indexed by the value of Hook, so the order here must match the enum; a new hook needs an
    // entry in both.
    static constexpr const char* kNames[] = {"Awake",
                                             "OnEnable",
                                             "Start",
                                             "Update",
                                             "LateUpdate",
                                             "FixedUpdate",
                                             "OnDisable",
                                             "OnDestroy",
                                             "OnApplicationFocus",
                                             "OnTriggerEnter2D",
                                             "OnTriggerStay2D",
                                             "OnTriggerExit2D"};
    return kNames[static_cast<std::size_t>(hook)];
}

}  // namespace

Component::~Component() = default;

Transform& Component::transform() const {
    // gameObject_ is null until the component is attached, so a constructor must not call this or
    // name().
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the sync, which reads enabled_ to choose the hook.
    enabled_ = enabled;
    ComponentAccess::SyncEnabled(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || destroyPending_) {
        Debug::LogWarning("routine not started: \"" + name() + "\" is inactive");
        return {};
    }
    return gameObject_->world().routines().Start(std::move(routine), Id());
}

void Component::StopCoroutine(RoutineHandle& handle) {
    if (handle) {
        gameObject_->world().routines().Stop(handle);
        // Clears the caller's handle too, so a second stop with it does nothing.
        handle = {};
    }
}

void Component::StopAllCoroutines() {
    gameObject_->world().routines().StopOwnedBy(Id());
}

void ComponentAccess::Awake(Component& c) {
    if (c.awoken_ || c.destroyPending_) {
        return;
    }
    // Set before the hook runs, so a throw or a nested call cannot make Awake run twice.
    c.awoken_ = true;
    Guarded(c, Hook::Awake, [&] { c.Awake(); });
}

void ComponentAccess::Start(Component& c) {
    // A Start that throws still counts as started, so it is not tried again and updates can
    // follow.
    c.started_ = true;
    Guarded(c, Hook::Start, [&] { c.Start(); });
}

void ComponentAccess::SyncEnabled(Component& c) {
    bool want = c.enabled_ && c.awoken_ && !c.destroyPending_ && c.gameObject_->activeInHierarchy();
    if (want && !c.enabledCalled_) {
        // Flipped before the call so nested changes pair up: if OnEnable calls SetEnabled(false),
        // the inner sync sees true here and runs OnDisable before OnEnable returns.
        c.enabledCalled_ = true;
        Guarded(c, Hook::OnEnable, [&] { c.OnEnable(); });
    } else if (!want && c.enabledCalled_) {
        c.enabledCalled_ = false;
        Guarded(c, Hook::OnDisable, [&] { c.OnDisable(); });
    }
}

void ComponentAccess::Destroyed(Component& c) {
    if (c.destroyHooked_) {
        return;
    }
    c.destroyHooked_ = true;
    // Lets OnDisable run before OnDestroy when the component was enabled; a component that never
    // awoke gets neither.
    SyncEnabled(c);
    if (c.awoken_) {
        Guarded(c, Hook::OnDestroy, [&] { c.OnDestroy(); });
    }
}

void ComponentAccess::Failed(Component& c, Hook hook) {
    std::string what;
    try {
        // Rethrows the exception in flight to learn its type, which works only while a catch block
        // is active.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an unknown error";
    }
    // Update has value 3, so its bit is 8. Sixteen bits leave room for four hooks beyond the
    // present twelve.
    auto bit = static_cast<std::uint16_t>(1U << static_cast<unsigned>(hook));
    if ((c.failedHooks_ & bit) != 0) {
        return;
    }
    c.failedHooks_ = static_cast<std::uint16_t>(c.failedHooks_ | bit);
    Debug::LogError(ClassNameOf(typeid(c)) + "." + HookName(hook) + " failed: " + what +
                    " (object \"" + c.name() + "\")");
}

}  // namespace engine

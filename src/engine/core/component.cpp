#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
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
    c.awoken_ = true;
    c.Awake();
}

void ComponentAccess::Start(Component& c) {
    c.started_ = true;
    c.Start();
}

void ComponentAccess::SyncEnabled(Component& c) {
    bool want = c.enabled_ && c.awoken_ && !c.destroyPending_ && c.gameObject_->activeInHierarchy();
    if (want && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    } else if (!want && c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void ComponentAccess::Destroyed(Component& c) {
    if (c.destroyHooked_) {
        return;
    }
    c.destroyHooked_ = true;
    SyncEnabled(c);
    if (c.awoken_) {
        c.OnDestroy();
    }
}

}  // namespace engine

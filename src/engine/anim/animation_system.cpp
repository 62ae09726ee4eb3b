/*
 * Connects animation to an engine: it registers the animation components, a loader for controller
 * files and a hook on the Animation phase. Animators add themselves in Awake and remove themselves
 * in OnDestroy, and each frame the hook calls Step, which advances them in that order. Of creates
 * the system when there is none, while Find only looks.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/register_anim.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "engine/render/sprite.h"

namespace engine {

namespace fs = std::filesystem;

AnimationSystem::AnimationSystem(Key, Engine& engine) : engine_(engine) {
    RegisterAnimComponents(engine.components());
    ResourceStore& store = engine.resources();
    store.RegisterLoader(
        "controller.json", [this, &store](const fs::path& file, const std::string& path) {
            auto text = store.Read(file);
            if (!text) {
                throw ContentError(file.string() + ": cannot be read");
            }
            // Errors about the content name the resource instead of the disk path: "Anim/Door"
            // gives "Resources/Anim/Door.controller.json".
            std::string where = "Resources/" + path + ".controller.json";
            Json doc;
            try {
                doc = Json::parse(*text);
            } catch (const Json::parse_error& e) {
                // Turned into a ContentError so that malformed JSON is reported like the other
                // faults in a controller.
                throw ContentError(where + ": " + e.what());
            }
            // What compiling needs from outside: the behaviour types, and lookups for sprites and
            // other assets. The sprite lookup tells a missing sprite from one that exists but does
            // not load, and throws for both, so it never returns null.
            ControllerEnv env{
                behaviours_,
                [&store](std::string_view sprite) -> std::shared_ptr<Sprite> {
                    if (!store.Exists(sprite)) {
                        throw ContentError("unknown sprite " + Quote(sprite));
                    }
                    auto found = store.Get<Sprite>(sprite);
                    if (!found) {
                        throw ContentError(Quote(sprite) + " is not a readable sprite");
                    }
                    return found;
                },
                [&store](std::string_view asset) { return store.LoadChecked(asset); },
            };
            return std::shared_ptr<Asset>(AnimatorController::Compile(doc, where, env));
        });
    hook_ = engine.AddHook(Phase::Animation, [this] { Step(engine_.time().deltaTime()); });
}

AnimationSystem::~AnimationSystem() {
    // The hook's lambda holds this object's address, so it must not outlive the system.
    engine_.RemoveHook(hook_);
}

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (AnimationSystem* found = Find(engine)) {
        return *found;
    }
    // Key is private to the class, so although the constructor is public, systems are made only
    // here.
    return engine.services().Provide(std::make_unique<AnimationSystem>(Key{}, engine));
}

AnimationSystem* AnimationSystem::Find(Engine& engine) {
    return engine.services().Find<AnimationSystem>();
}

void AnimationSystem::Add(Animator& animator) {
    // Ids are stored instead of pointers, so Step can look each animator up anew and skip one that
    // is gone.
    animators_.push_back(animator.Id());
}

void AnimationSystem::Remove(Animator& animator) {
    std::erase(animators_, animator.Id());
}

// Running a state may add or remove animators and so change animators_; walking a copy keeps the
// loop valid.
void AnimationSystem::Step(float deltaTime) {
    // Animators made or destroyed by a behaviour take effect from the next frame on.
    auto snapshot = animators_;
    for (ObjectId id : snapshot) {
        if (auto* animator = dynamic_cast<Animator*>(ObjectTable::Instance().Find(id))) {
            animator->Step(deltaTime);
        }
    }
}

}  // namespace engine

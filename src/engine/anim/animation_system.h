#pragma once

#include <cstddef>
#include <vector>

#include "engine/anim/behaviour_registry.h"
#include "engine/core/object.h"

namespace engine {

class Animator;
class Engine;

// The animation module of one engine, an engine service made on first use: it reads
// "*.controller.json" resources as animator controllers, knows the state behaviour types
// content may name, and steps every animator in the Animation phase of each frame (after
// Update, before LateUpdate) by the frame's game time, in the order the animators were made.
class AnimationSystem {
    struct Key {};

  public:
    AnimationSystem(Key, Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The engine's system, installed on first use; also registers the Animator component.
    // Install it before content that names a controller is loaded.
    static AnimationSystem& Of(Engine& engine);
    static AnimationSystem* Find(Engine& engine);

    // Register behaviour types here before loading controllers that name them.
    BehaviourRegistry& behaviours() { return behaviours_; }
    const BehaviourRegistry& behaviours() const { return behaviours_; }

    // One animation step of every live animator; the Animation phase calls it.
    void Step(float deltaTime);
    std::size_t animatorCount() const { return animators_.size(); }

  private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    Engine& engine_;
    BehaviourRegistry behaviours_;
    std::vector<ObjectId> animators_;  // in the order they were made
    int hook_ = 0;
};

}  // namespace engine

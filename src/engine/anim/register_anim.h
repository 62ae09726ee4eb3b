#pragma once

namespace engine {

class ComponentRegistry;

// Makes the animation module's component type nameable in content: Animator. Controllers
// ("*.controller.json") load once the engine's AnimationSystem is installed
// (AnimationSystem::Of(engine), which also calls this).
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine

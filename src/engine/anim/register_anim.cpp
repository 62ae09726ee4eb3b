/*
 * Adds Animator to the component registry it is given, and nothing else.
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
}

}  // namespace engine

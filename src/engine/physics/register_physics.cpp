/*
 * Ties the four physics component classes to the names content uses for them; renaming a string
 * here breaks content that still uses the old one.
 */
#include "engine/physics/register_physics.h"

#include "engine/core/component_registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody2D>("Rigidbody2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<PolygonCollider2D>("PolygonCollider2D");
}

}  // namespace engine

#pragma once

namespace engine {

class ComponentRegistry;

// The physics module's component types that content may name: Rigidbody2D, CircleCollider2D,
// BoxCollider2D, PolygonCollider2D.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine

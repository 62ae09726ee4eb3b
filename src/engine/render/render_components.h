#pragma once

namespace engine {

class ComponentRegistry;

// Makes the render module's components (Camera, SpriteRenderer) known to content. Installing
// the render system does this; runs without one (tool checks of content) call it themselves.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine

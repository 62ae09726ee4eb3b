#pragma once

#include "engine/core/component_registry.h"

namespace engine {

// The audio module's component types that content may name: AudioSource.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine

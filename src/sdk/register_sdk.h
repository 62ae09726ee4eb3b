#pragma once

#include "engine/core/component_registry.h"

// Makes the SDK layer's component types nameable in content.
void RegisterSdkComponents(engine::ComponentRegistry& registry);

#pragma once

#include "engine/core/component_registry.h"

// Makes the data subsystem's component types nameable in content: GlobalMgr, TextLanguage and
// ImageLanguage.
void RegisterDataComponents(engine::ComponentRegistry& registry);

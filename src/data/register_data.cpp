/*
 * Makes one registration call per component type, so a further data component needs its own line
 * here.
 */
#include "data/register_data.h"

#include "data/global_mgr.h"
#include "data/image_language.h"
#include "data/text_language.h"
#include "engine/core/component_registry.h"

void RegisterDataComponents(engine::ComponentRegistry& registry) {
    registry.Register<GlobalMgr>();
    registry.Register<Language::TextLanguage>();
    registry.Register<Language::ImageLanguage>();
}

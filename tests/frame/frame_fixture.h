#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/render/render_system.h"
#include "engine/ui/register_ui.h"
#include "frame/switch_panel.h"
#include "support/engine_fixture.h"

namespace frame_test {

// A headless engine with the renderer, the interface types and the game's own canvas,
// event system and transition templates, in a scene "A" (and an empty "B" to switch to).
class FrameFixture : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        ASSERT_EQ(CopyTransitionUi(PONDHOP_SOURCE_ASSETS), "");
        Asset("Scenes/A.json", R"({"objects": [{"name": "InA"}]})");
        Asset("Scenes/B.json", R"({"objects": [{"name": "InB"}]})");
        engine::RenderSystem::Install(engine(), {.headless = true});
        engine::RegisterUiComponents(engine().components());
        engine().components().Register<SwitchPanel>();
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
    }
};

}  // namespace frame_test

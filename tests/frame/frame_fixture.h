#pragma once

#include <filesystem>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/files.h"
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
        for (const char* file : {"Resources/UI/Canvas.json", "Resources/UI/EventSystem.json",
                                 "Resources/UI/SwitchPanel.json", "Resources/UI/Switch/Iris.svg"}) {
            auto text = engine::ReadFile(std::filesystem::path(PONDHOP_SOURCE_ASSETS) / file);
            ASSERT_TRUE(text) << file;
            Asset(file, *text);
        }
        Asset("Scenes/A.json", R"({"objects": [{"name": "InA"}]})");
        Asset("Scenes/B.json", R"({"objects": [{"name": "InB"}]})");
        engine::RenderSystem::Install(engine(), {.headless = true});
        engine::RegisterUiComponents(engine().components());
        engine().components().Register<SwitchPanel>();
        ASSERT_TRUE(engine().scenes().LoadNow("A"));
    }
};

}  // namespace frame_test

// Every type the shipped content names is known to the game as it is assembled for every run.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

#include "app/install_game.h"
#include "engine/anim/animation_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

// The "type" of every entry of a "components" (content) or "behaviours" (controllers) list.
void CollectTypes(const nlohmann::json& node, const char* list, std::set<std::string>& types) {
    if (node.is_object()) {
        if (auto it = node.find(list); it != node.end() && it->is_array()) {
            for (const auto& entry : *it) {
                // Entries of another shape are passed over: from [{"type": "Camera"}, {"type": 3},
                // "x"] only Camera is taken.
                if (entry.is_object() && entry.contains("type") && entry["type"].is_string()) {
                    types.insert(entry["type"].get<std::string>());
                }
            }
        }
    }
    if (node.is_structured()) {
        // Descends into each child, the list just read included, so objects nested under
        // "children" are reached at any depth. The set drops repeats.
        for (const auto& child : node) {
            CollectTypes(child, list, types);
        }
    }
}

std::set<std::string> ShippedTypes(const char* list, bool controllers) {
    std::set<std::string> types;
    for (const auto& entry : fs::recursive_directory_iterator(PONDHOP_SOURCE_ASSETS)) {
        std::string name = entry.path().filename().string();
        // With `controllers` true, "a.controller.json" is read and "a.json" skipped; with false it
        // is the other way round. Files without the .json ending are skipped in both cases.
        if (!name.ends_with(".json") || name.ends_with(".controller.json") != controllers) {
            continue;
        }
        auto text = engine::ReadFile(entry.path());
        // With exceptions off, broken text parses to a discarded value, which is neither object
        // nor array and so adds no types. An unreadable file is parsed as empty text and ends the
        // same way.
        CollectTypes(nlohmann::json::parse(text.value_or(""), nullptr, false), list, types);
    }
    return types;
}

TEST(InstallGame, KnowsEveryComponentAndStateBehaviourTheShippedContentNames) {
    testing_support::Sandbox box(1.0 / 30);
    engine::Engine& e = box.engine();
    app::InstallGame(e);

    std::set<std::string> components = ShippedTypes("components", false);
    // Guards the loop below: had the walk found nothing, the loop would check nothing and the test
    // would pass. The "JumpState" check further down does this for the controllers.
    ASSERT_THAT(components, testing::IsSupersetOf({"Frog", "GamePanel", "Camera", "Button"}));
    for (const std::string& type : components) {
        EXPECT_NE(e.components().Find(type), nullptr) << type;
    }
    std::set<std::string> behaviours = ShippedTypes("behaviours", true);
    ASSERT_THAT(behaviours, testing::Contains("JumpState"));
    for (const std::string& type : behaviours) {
        EXPECT_NE(engine::AnimationSystem::Of(e).behaviours().Find(type), nullptr) << type;
    }
}

}  // namespace

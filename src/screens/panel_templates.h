#pragma once

#include <array>

namespace engine {
class ResourceStore;
}

// The panels the game can show, by the name of their template under "UI/" (their class's).
inline constexpr std::array<const char*, 9> kPanelTemplates = {
    "ServiceTermPanel", "LoginPanel", "MainPanel",    "GamePanel",  "TutorialPanel",
    "HintPanel",        "PausePanel", "SettingPanel", "SwitchPanel"};

// Loads the interface canvas and every panel template and checks that each carries its panel's
// component; throws engine::ContentError naming the first that does not. A panel is shown long
// after the start, where a broken one would leave the player on a screen with no way on.
void CheckPanelTemplates(engine::ResourceStore& store);

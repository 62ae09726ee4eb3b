#pragma once

#include <cstdint>
#include <string>

// What the game does when a scene cannot be loaded (the scene manager's handler): a run
// started in a chosen level (--level) stops with exit code 1, and so does one whose level
// select cannot be loaded; otherwise the player goes back to the level select with a toast.
struct SceneLoadFailure {
    static constexpr std::int32_t kToastTextId = 72;

    static void Handle(const std::string& name, const std::string& error);
};

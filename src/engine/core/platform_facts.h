#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app_info.h"

namespace engine {

// What the platform the game is built for tells of the device. Each platform's file fills it
// (cmake/platforms/<name>.cmake lists it), so that a port adds a file instead of editing one.
struct PlatformFacts {
    Platform platform = Platform::Linux;
    std::string model;
    std::filesystem::path defaultDataDir;
    // Most preferred first, as BCP 47 tags; never empty.
    std::vector<std::string> locales;
};

PlatformFacts DetectPlatformFacts();

}  // namespace engine

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/app_info.h"

namespace sdk {

// The address of a packaged asset as the platform's web-request reader takes it: a jar URL
// into the package on Android, a file URL on iOS, a plain path elsewhere.
std::string PackagedFileAddress(engine::Platform platform, const std::filesystem::path& dataPath,
                                const std::filesystem::path& assetsDir, std::string_view fileName);

// Reads such an address. Nothing when it cannot be read; `error` then says why.
std::optional<std::string> ReadPackagedFile(const std::string& address,
                                            std::string* error = nullptr);

}  // namespace sdk

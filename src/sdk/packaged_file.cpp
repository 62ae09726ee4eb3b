/*
 * Builds the address of a packaged asset for a platform and reads such an address from the file
 * system. The two fit together for iOS and Linux; a jar address is refused with an error.
 */
#include "sdk/packaged_file.h"

#include "engine/core/files.h"

namespace sdk {

std::string PackagedFileAddress(engine::Platform platform, const std::filesystem::path& dataPath,
                                const std::filesystem::path& assetsDir, std::string_view fileName) {
    switch (platform) {
        case engine::Platform::Android:
            return "jar:file://" + dataPath.string() + "!/assets/" + std::string(fileName);
        case engine::Platform::IPhone:
            return "file://" + assetsDir.string() + "/" + std::string(fileName);
        case engine::Platform::Linux:
            break;
    }
    return assetsDir.string() + "/" + std::string(fileName);
}

std::optional<std::string> ReadPackagedFile(const std::string& address, std::string* error) {
    constexpr std::string_view kFile = "file://";
    std::string path = address;
    if (std::string_view(address).starts_with("jar:")) {
        // Inside a package only the phone's own reader can look.
        if (error) {
            *error = "cannot read inside a package here: " + address;
        }
        return std::nullopt;
    }
    if (std::string_view(address).starts_with(kFile)) {
        // Cutting the seven characters of the prefix leaves the path with its leading slash.
        path = address.substr(kFile.size());
    }
    auto text = engine::ReadFile(path);
    if (!text && error) {
        *error = "cannot read " + path;
    }
    return text;
}

}  // namespace sdk

/*
 * Builds a platform's address for a packaged file and reads such an address through the engine's
 * content source. The two functions must agree on the prefixes: what the first puts in front, the
 * second strips to reach a path.
 */
#include "sdk/packaged_file.h"

#include "engine/core/engine.h"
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
    constexpr std::string_view kInPackage = "!/assets/";
    const engine::Engine& engine = engine::Engine::Current();
    std::filesystem::path path = address;
    if (std::string_view(address).starts_with("jar:")) {
        // An entry of the package's assets: the engine's content source holds them.
        std::size_t entry = address.find(kInPackage);
        if (entry == std::string::npos) {
            if (error) {
                *error = "not an address inside the package's assets: " + address;
            }
            return std::nullopt;
        }
        // Only the part after the marker counts, here "x.json"; the archive's own path is dropped.
        path = engine.app().assetsDir / address.substr(entry + kInPackage.size());
    } else if (std::string_view(address).starts_with(kFile)) {
        path = address.substr(kFile.size());
    }
    // An address with neither prefix arrives unchanged as a plain path.
    auto text = engine.content().Read(path);
    if (!text && error) {
        *error = "cannot read " + path.string();
    }
    return text;
}

}  // namespace sdk

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes a temporary file beside `path`, flushes it to the disk and renames it over `path`,
// so a crash or power cut leaves either the old file or the new one, never a torn one.
// On failure returns false with a message and leaves `path` as it was.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents,
                     std::string* error = nullptr);

// Renames an unreadable file to "<name>.<reason>-<UTC time>" beside it, so that a new file can
// take its place without destroying it. Returns the new name, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view reason);

}  // namespace engine

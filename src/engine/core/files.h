#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// The game's packaged content, read-only, by the paths of its files under the assets folder:
// the files of a folder on the desktop and in the browser; a phone's package archive can
// take their place. Any thread may read (scenes are parsed on a worker).
class ContentSource {
  public:
    virtual ~ContentSource() = default;
    // The whole file, or nothing when it is not there or cannot be read.
    virtual std::optional<std::string> Read(const std::filesystem::path& file) const = 0;
    virtual bool IsFile(const std::filesystem::path& file) const = 0;
    // Every file in `folder` and below it, sorted; none when there is no such folder.
    virtual std::vector<std::filesystem::path> List(const std::filesystem::path& folder) const = 0;
};

// Content that is plain files.
class FolderContent final : public ContentSource {
  public:
    std::optional<std::string> Read(const std::filesystem::path& file) const override;
    bool IsFile(const std::filesystem::path& file) const override;
    std::vector<std::filesystem::path> List(const std::filesystem::path& folder) const override;
};

// What a careful read found.
struct FileRead {
    enum class Result { Read, Absent, Refused };
    Result result = Result::Absent;
    std::string text;   // when Read
    std::string error;  // when Refused: why, for the log

    bool read() const { return result == Result::Read; }
    bool absent() const { return result == Result::Absent; }
};

// Reads a file that the player or another program may have replaced with anything: only a
// regular file (a link to one is followed) of at most `maxBytes`, and never more than that
// even when it grows while being read. Nothing at `path` is Absent; anything else that is not
// such a file (a FIFO, a device, a folder, a dangling link, a loop of links, no permission,
// too large) is Refused with the reason. It neither blocks on a FIFO nor reads a device.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes a temporary file beside `path`, flushes it to the disk and renames it over `path`,
// so a crash or power cut leaves either the old file or the new one, never a torn one.
// On failure returns false with a message and the errno of the step that failed (ENOSPC when
// the device is full), and leaves `path` as it was.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents,
                     std::string* error = nullptr, int* errorNumber = nullptr);

// Renames an unreadable file to "<name>.<reason>-<UTC time>" beside it, so that a new file can
// take its place without destroying it. Returns the new name, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view reason);

}  // namespace engine

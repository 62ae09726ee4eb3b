#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sounds {

// Mono 16-bit PCM, the only kind this tool writes.
struct MonoPcm {
    int rate = 44100;
    std::vector<std::int16_t> samples;
};

// Writes a RIFF/WAVE file; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const MonoPcm& pcm);
// Reads a file this tool wrote; nothing when it is missing or of another kind.
std::optional<MonoPcm> ReadWav(const std::filesystem::path& file);

}  // namespace sounds

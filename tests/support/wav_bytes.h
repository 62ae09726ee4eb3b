#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace audio_test {

// 16-bit PCM sound data, channels interleaved.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / rate; }
};

// A WAV file's bytes holding `pcm`.
std::string WavBytes(const Pcm& pcm);
// A soft 440 Hz tone of the given length.
Pcm Tone(double seconds, int rate = 44100, int channels = 1);
// Reads a 16-bit PCM WAV file; nothing when it is not one.
std::optional<Pcm> ReadWav(const std::filesystem::path& file);
// An Ogg Vorbis file's bytes holding `pcm` (mono), made as the sound generator makes them.
std::string OggBytes(const Pcm& pcm);
// Decodes a mono Ogg Vorbis file; nothing when it is not one or is damaged.
std::optional<Pcm> ReadOgg(const std::filesystem::path& file);

}  // namespace audio_test

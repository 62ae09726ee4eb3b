/*
 * Converts mono 16-bit samples to a RIFF/WAVE image in memory and back. Writer and reader share
 * one fixed layout, a 44-byte header and then the samples, so an offset changed in one must change
 * in the other. Shifts fix the byte order as little-endian on any host.
 */
#include "wav_file.h"

#include <fstream>
#include <iterator>
#include <string>

namespace sounds {

namespace {

// Lowest byte first: 0x1234 in 2 bytes is stored as 34 12.
void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xffU));
    }
}

std::uint32_t Get(const std::string& in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        // A signed char of 0x80 or more would sign-extend and overwrite the higher bits.
        auto byte = static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
        value |= static_cast<std::uint32_t>(byte) << (8 * i);
    }
    return value;
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const MonoPcm& pcm) {
    auto rate = static_cast<std::uint32_t>(pcm.rate);
    auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size excludes its own first 8 bytes: 44 - 8 = 36.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, rate, 4);
    Put(out, rate * 2, 4);  // bytes per second
    Put(out, 2, 2);         // bytes per frame
    Put(out, 16, 2);        // bits per sample
    out += "data";
    Put(out, dataBytes, 4);
    for (std::int16_t s : pcm.samples) {
        Put(out, static_cast<std::uint16_t>(s), 2);
    }
    std::ofstream stream(file, std::ios::binary);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(stream);
}

std::optional<MonoPcm> ReadWav(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::string in((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The size test must come first to keep the fixed offsets in range; a missing file reads as
    // empty and stops here.
    if (in.size() < 44 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 8, "WAVEfmt ") != 0 ||
        Get(in, 20, 2) != 1 || Get(in, 22, 2) != 1 || Get(in, 34, 2) != 16 ||
        in.compare(36, 4, "data") != 0) {
        return std::nullopt;
    }
    MonoPcm pcm;
    pcm.rate = static_cast<int>(Get(in, 24, 4));
    // A truncated file yields the samples present; 5 bytes give 2, the odd one dropped.
    std::size_t bytes = std::min<std::size_t>(Get(in, 40, 4), in.size() - 44);
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        pcm.samples.push_back(static_cast<std::int16_t>(Get(in, 44 + i, 2)));
    }
    return pcm;
}

}  // namespace sounds

/*
 * Builds and reads back 16-bit PCM sound files for the audio tests. Tone makes the samples,
 * WavBytes and OggBytes turn a Pcm into file bytes for a test to write, and ReadWav and ReadOgg
 * turn a file back into a Pcm or give nothing. The WAV numbers pass through the little-endian Put
 * and Get helpers, while the Ogg side goes through the sounds encoder and decoder and carries one
 * channel.
 */
#include "support/wav_bytes.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "ogg_file.h"

namespace audio_test {

namespace {

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xff));
    }
}

// Goes through unsigned char because a plain char of 0x80 or more may be negative, and its sign
// bits would then fill the upper bytes. The caller makes sure that four bytes follow `at`.
std::uint32_t Get32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return v;
}

std::uint16_t Get16(const std::string& in, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) |
                                      (static_cast<unsigned char>(in[at + 1]) << 8));
}

}  // namespace

std::string WavBytes(const Pcm& pcm) {
    auto channels = static_cast<std::uint16_t>(pcm.channels);
    auto rate = static_cast<std::uint32_t>(pcm.rate);
    auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. One mono second at 44100 Hz has 88200 data bytes, so this is
    // 88236.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : pcm.samples) {
        Put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

Pcm Tone(double seconds, int rate, int channels) {
    Pcm pcm{rate, channels, {}};
    auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        auto s =
            static_cast<std::int16_t>(std::lround(8000 * std::sin(2 * std::numbers::pi * 440 * t)));
        // One sample per channel keeps the frames interleaved: half a second of stereo at 44100 Hz
        // is 22050 frames and 44100 samples.
        for (int c = 0; c < channels; ++c) {
            pcm.samples.push_back(s);
        }
    }
    return pcm;
}

std::optional<Pcm> ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    Pcm pcm;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        std::size_t size = Get32(bytes, at + 4);
        std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            return std::nullopt;
        }
        // Longer format chunks pass too; their extra bytes are skipped with the chunk.
        if (id == "fmt " && size >= 16) {
            if (Get16(bytes, body) != 1 || Get16(bytes, body + 14) != 16) {
                return std::nullopt;
            }
            pcm.channels = Get16(bytes, body + 2);
            pcm.rate = static_cast<int>(Get32(bytes, body + 4));
            haveFormat = pcm.channels > 0;
        } else if (id == "data" && haveFormat) {
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                pcm.samples.push_back(static_cast<std::int16_t>(Get16(bytes, body + i)));
            }
            return pcm;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a body at 20 of
        // size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::string OggBytes(const Pcm& pcm) {
    sounds::MonoPcm mono{pcm.rate, pcm.samples};
    return sounds::EncodeOgg(mono, sounds::OggSettings{}).value();
}

std::optional<Pcm> ReadOgg(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto mono = sounds::DecodeOgg(bytes);
    if (!mono) {
        return std::nullopt;
    }
    return Pcm{mono->rate, 1, std::move(mono->samples)};
}

}  // namespace audio_test

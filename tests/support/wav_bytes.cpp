/*
 * Builds and reads sound files in memory for audio tests. Samples travel as interleaved 16-bit
 * values: a generated tone can be turned into WAV bytes or, when the encoder library is compiled
 * in, Ogg Vorbis bytes, and a WAV file can be read back into the same form. The WAV side goes
 * through small helpers that store numbers low byte first, as the format demands, whatever the
 * machine's own byte order.
 */
#include "support/wav_bytes.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#ifdef PONDHOP_HAVE_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

namespace audio_test {

namespace {

// Low byte first: 0x1234 is written as 0x34, 0x12.
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xff));
    }
}

std::uint32_t Get32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Going through unsigned char stops a byte such as 0xff from being sign-extended and
        // spoiling the higher bits.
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
    // for the data chunk's header make 36, plus the samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame below: stereo at 44100 gives 176400 and 4.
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
    // Rounded rather than cut, so that 0.5 s at 44100 is 22050 frames even if the product falls a
    // little short.
    auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        auto s =
            static_cast<std::int16_t>(std::lround(8000 * std::sin(2 * std::numbers::pi * 440 * t)));
        // The same value goes to each channel, which keeps the frames interleaved.
        for (int c = 0; c < channels; ++c) {
            pcm.samples.push_back(s);
        }
    }
    return pcm;
}

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones, and returns at the first
// data chunk that follows a usable format chunk. A file that ends without one gives nothing.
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
        // A chunk claiming more bytes than the file holds is refused, which also keeps the reads
        // below inside the buffer.
        if (body + size > bytes.size()) {
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            // Offset 0 holds the encoding, where 1 is plain PCM, and offset 14 the bits per
            // sample.
            if (Get16(bytes, body) != 1 || Get16(bytes, body + 14) != 16) {
                return std::nullopt;
            }
            pcm.channels = Get16(bytes, body + 2);
            pcm.rate = static_cast<int>(Get32(bytes, body + 4));
            // Zero channels leave the format unusable, since the frame count divides by them.
            haveFormat = pcm.channels > 0;
        } else if (id == "data" && haveFormat) {
            // An odd last byte is ignored, as it makes no whole sample.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                pcm.samples.push_back(static_cast<std::int16_t>(Get16(bytes, body + i)));
            }
            return pcm;
        }
        // Chunks start at even offsets, so a body of 5 bytes is followed by one padding byte and
        // the walk moves on by 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

#ifdef PONDHOP_HAVE_VORBISENC

// Encodes in three stages: samples go into the analysis state, finished blocks become packets, and
// packets are gathered into pages appended to the result. The encoder is set up for one channel,
// so the samples are taken as mono and the channel count is not looked at.
std::optional<std::string> OggBytes(const Pcm& pcm) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, pcm.rate, 0.4F) != 0) {
        vorbis_info_clear(&info);
        return std::nullopt;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_page page;
    auto write = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), static_cast<std::size_t>(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), static_cast<std::size_t>(p.body_len));
    };
    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the three header packets out now, so that audio starts on a fresh page, as
    // Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        write(page);
    }
    // Takes out whatever the encoder has ready. It must run after each batch of samples and once
    // more after the end mark; pageout yields only pages that are full enough, so the rest stays
    // in the stream.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    write(page);
                }
            }
        }
    };
    constexpr std::size_t kBlock = 1024;
    for (std::size_t done = 0; done < pcm.samples.size(); done += kBlock) {
        std::size_t n = std::min(kBlock, pcm.samples.size() - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            // The encoder wants floats from -1 to 1, so -32768 becomes -1 and 16384 becomes 0.5.
            buffer[0][i] = static_cast<float>(pcm.samples[done + i]) / 32768.0F;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Zero samples marks the end of the input, which lets the encoder release its last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // Writes the last, partly filled page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        write(page);
    }
    // Cleared in reverse order of setup, because the block refers to the analysis state and that
    // to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

#else

// Without the encoder library callers get nothing and have to cope with that.
std::optional<std::string> OggBytes(const Pcm&) {
    return std::nullopt;
}

#endif

}  // namespace audio_test

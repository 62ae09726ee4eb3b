/*
 * Turns mono 16-bit samples into the bytes of an Ogg Vorbis file and back, all in memory. Encoding
 * feeds samples to libvorbis, puts its packets into one Ogg stream and gathers the finished pages
 * in a string; Start must succeed before any Write, and Finish comes last. Decoding lets
 * vorbisfile read the caller's bytes through callbacks that share one cursor, then collects
 * samples until the stream ends.
 */
#include "ogg_file.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace sounds {

namespace {

// Fixed, so that a clip makes the same bytes every time; the files are never chained, so
// no two streams need telling apart.
constexpr int kSerial = 1;
// Counts samples when encoding but bytes when decoding, where 4096 bytes hold 2048 samples.
constexpr std::size_t kChunk = 4096;

// libvorbis and libogg state, cleared in the order the libraries ask for.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once dsp, block and stream are initialised, so that after a failed Start the destructor
    // clears only info and comment.
    bool started = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (started) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Start(int rate, double quality) {
        // libvorbis takes quality as a fraction, so a setting of 4 goes in as 0.4.
        if (vorbis_encode_init_vbr(&info, 1, rate, static_cast<float>(quality / 10)) != 0) {
            return false;
        }
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, kSerial);
        started = true;
        ogg_packet id;
        ogg_packet tags;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &id, &tags, &codebooks);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &tags);
        ogg_stream_packetin(&stream, &codebooks);
        // The audio starts on a page of its own, as the format asks.
        Flush();
        return true;
    }

    // Null samples write that many zeros. The count must not be 0, which libvorbis takes as the
    // end of the stream.
    void Write(const std::int16_t* samples, std::size_t count) {
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            buffer[0][i] = samples ? static_cast<float>(samples[i]) / 32768.0F : 0.0F;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        Drain();
    }

    // The zero count marks the end, so Drain gets the last blocks out; Flush then forces out the
    // page that is still part full.
    void Finish() {
        vorbis_analysis_wrote(&dsp, 0);
        Drain();
        Flush();
    }

    // libvorbis holds samples back until they fill a block, and libogg holds packets back until
    // they fill a page, so one call may append nothing or several pages.
    void Drain() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(page);
                }
            }
        }
    }

    void Flush() {
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) {
            Append(page);
        }
    }

    // The page points into the stream's own buffers, which the next libogg call may reuse, so its
    // bytes are copied at once.
    void Append(const ogg_page& page) {
        out.append(reinterpret_cast<const char*>(page.header),
                   static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body),
                   static_cast<std::size_t>(page.body_len));
    }

    std::string out;
};

// vorbisfile reading from bytes in memory.
struct MemoryFile {
    const std::string& bytes;
    // Stays between 0 and the size of the bytes, so the subtraction in ReadMemory cannot wrap.
    std::size_t at = 0;
};

std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    std::size_t wanted = size * count;
    std::size_t n = std::min(wanted, file.bytes.size() - file.at);
    std::memcpy(into, file.bytes.data() + file.at, n);
    file.at += n;
    return size == 0 ? 0 : n / size;
}

// Follows fseek: with 100 bytes, -10 from SEEK_END lands on 90. The end itself is a valid target,
// and a refused seek leaves the cursor where it was.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    auto size = static_cast<ogg_int64_t>(file.bytes.size());
    ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(file.at)
                       : whence == SEEK_END ? size
                                            : 0;
    ogg_int64_t to = base + offset;
    if (to < 0 || to > size) {
        return -1;
    }
    file.at = static_cast<std::size_t>(to);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->at);
}

// False for a file of more channels than one, or one with a hole or a damaged page.
bool ReadAll(OggVorbis_File& file, MonoPcm& pcm) {
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels != 1) {
        return false;
    }
    pcm.rate = static_cast<int>(info->rate);
    char buffer[kChunk];
    int link = 0;
    for (;;) {
        long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &link);
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            return false;
        }
        for (long i = 0; i + 1 < got; i += 2) {
            // Unsigned, so that a low byte of 0x80 or more does not spread its sign over the high
            // byte: FF FF joins to 65535, which becomes -1.
            auto low = static_cast<unsigned char>(buffer[i]);
            auto high = static_cast<unsigned char>(buffer[i + 1]);
            pcm.samples.push_back(static_cast<std::int16_t>(low | (high << 8)));
        }
    }
}

}  // namespace

std::optional<std::string> EncodeOgg(const MonoPcm& pcm, const OggSettings& settings) {
    Encoder encoder;
    if (!encoder.Start(pcm.rate, settings.quality)) {
        return std::nullopt;
    }
    if (settings.silentLead) {
        // Index 0 asks for the short block's size, known only after Start has filled info.
        encoder.Write(nullptr, static_cast<std::size_t>(vorbis_info_blocksize(&encoder.info, 0)));
    }
    // 10000 samples go in as 4096, 4096 and 1808; an empty clip skips the loop, so Write never
    // sees a zero count.
    for (std::size_t done = 0; done < pcm.samples.size(); done += kChunk) {
        encoder.Write(pcm.samples.data() + done, std::min(kChunk, pcm.samples.size() - done));
    }
    encoder.Finish();
    return std::move(encoder.out);
}

std::optional<MonoPcm> DecodeOgg(const std::string& bytes) {
    MemoryFile source{bytes};
    // No close callback, as the bytes stay the caller's.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        return std::nullopt;
    }
    MonoPcm pcm;
    bool whole = ReadAll(file, pcm);
    ov_clear(&file);
    if (!whole) {
        return std::nullopt;
    }
    return pcm;
}

}  // namespace sounds

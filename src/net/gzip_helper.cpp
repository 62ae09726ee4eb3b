/*
 * Packs bytes into gzip and unpacks them again with zlib, wholly in memory. Packing is a single
 * deflate call into a buffer sized beforehand; unpacking cannot know its size, so it loops over
 * inflate and grows the output. Each call owns its z_stream, and a guard frees zlib's state on
 * return or throw.
 */
#include "net/gzip_helper.h"

#include <zlib.h>

#include <memory>
#include <string>

namespace {

// Adds the gzip header and trailer to deflate's stream.
constexpr int kGzipWindow = 15 + 16;
// The chunk by which the output grows while inflating.
constexpr std::size_t kChunk = 1024;

// zlib may leave `msg` null, so the code stands in: rc -2 without a message gives "zlib error -2".
std::string Why(const z_stream& z, int rc) {
    return z.msg ? std::string(z.msg) : "zlib error " + std::to_string(rc);
}

}  // namespace

std::vector<std::uint8_t> GZipHelper::Compress(std::span<const std::uint8_t> rawData) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("gzip: the compressor cannot start");
    }
    // Declared after `z` and after a successful init, so deflateEnd runs on a live, initialised
    // stream.
    std::unique_ptr<z_stream, decltype(&deflateEnd)> end(&z, deflateEnd);
    // deflateBound needs the initialised stream, since the bound depends on its settings. With
    // that much room one Z_FINISH call can complete the stream, so any result but Z_STREAM_END is
    // an error.
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(rawData.size())));
    // zlib's interface is not const-correct; it never writes through next_in.
    z.next_in = const_cast<Bytef*>(rawData.data());
    z.avail_in = static_cast<uInt>(rawData.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    if (rc != Z_STREAM_END) {
        throw std::runtime_error("gzip: " + Why(z, rc));
    }
    out.resize(z.total_out);
    return out;
}

std::vector<std::uint8_t> GZipHelper::Decompress(std::span<const std::uint8_t> zippedData) {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) {
        throw std::runtime_error("gzip: the decompressor cannot start");
    }
    std::unique_ptr<z_stream, decltype(&inflateEnd)> end(&z, inflateEnd);
    z.next_in = const_cast<Bytef*>(zippedData.data());
    z.avail_in = static_cast<uInt>(zippedData.size());
    std::vector<std::uint8_t> out;
    // Bytes written over all members. `z.total_out` would not do, because inflateReset sets it
    // back to zero.
    std::size_t used = 0;
    if (zippedData.empty()) {
        throw DecodeError("gzip: no data");
    }
    for (;;) {
        if (used == out.size()) {
            if (out.size() >= kMaxDecompressed) {
                throw DecodeError("gzip: the data expands past " +
                                  std::to_string(kMaxDecompressed) + " bytes");
            }
            // 2500 bytes of output take sizes 1024, 2048 and 3072, then the final resize trims to
            // 2500.
            out.resize(std::min(out.size() + kChunk, kMaxDecompressed));
        }
        // Set again on each pass, because resize may have moved the buffer.
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(out.size() - used);
        int rc = inflate(&z, Z_NO_FLUSH);
        used = out.size() - z.avail_out;
        if (rc == Z_STREAM_END) {
            if (z.avail_in == 0) {
                break;
            }
            // Another member follows.
            if (inflateReset(&z) != Z_OK) {
                throw DecodeError("gzip: " + Why(z, rc));
            }
            continue;
        }
        // Input is used up while output space remains, so no further pass could progress.
        // Z_BUF_ERROR in other cases lets the loop go on and grow the output if it is full.
        if (rc == Z_BUF_ERROR && z.avail_in == 0 && z.avail_out != 0) {
            throw DecodeError("gzip: the data is cut short");
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            throw DecodeError("gzip: " + Why(z, rc));
        }
    }
    out.resize(used);
    return out;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/decode_error.h"

// Gzip (RFC 1952) in memory. Stateless; any thread.
class GZipHelper {
  public:
    // Decompression stops past this many bytes, so that a small frame cannot claim the memory.
    static constexpr std::size_t kMaxDecompressed = std::size_t{4} << 20;

    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> rawData);
    // The bytes the gzip data holds (concatenated members too). Throws DecodeError for data
    // that is not gzip, is cut short, or expands past kMaxDecompressed.
    static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> zippedData);
};

#include "engine/audio/ogg_vorbis_length.h"

namespace engine {

namespace {

// An Ogg page: "OggS", version, flags, granule position, serial number, sequence number,
// checksum, segment count, then that many segment lengths and the body.
constexpr std::size_t kPageHeader = 27;
// The Vorbis identification packet: type 1, "vorbis", version, channels, rate, ...
constexpr std::size_t kIdentification = 30;
constexpr unsigned kEndOfStream = 0x04;

std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The length of the page at `at`, or 0 when no whole page starts there.
std::size_t PageLength(std::string_view bytes, std::size_t at) {
    if (at + kPageHeader > bytes.size() || bytes.substr(at, 4) != "OggS" || bytes[at + 4] != 0) {
        return 0;
    }
    auto segments = static_cast<unsigned char>(bytes[at + 26]);
    std::size_t length = kPageHeader + segments;
    if (at + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 0; i < segments; ++i) {
        length += static_cast<unsigned char>(bytes[at + kPageHeader + i]);
    }
    return at + length <= bytes.size() ? length : 0;
}

}  // namespace

std::optional<SoundLength> ReadOggVorbisLength(std::string_view bytes) {
    if (PageLength(bytes, 0) == 0) {
        return std::nullopt;
    }
    std::size_t body = kPageHeader + static_cast<unsigned char>(bytes[26]);
    if (body + kIdentification > bytes.size() || bytes.substr(body, 7) != "\x01vorbis" ||
        LittleEndian(bytes, body + 7, 4) != 0) {
        return std::nullopt;
    }
    SoundLength length;
    length.channels = static_cast<unsigned char>(bytes[body + 11]);
    length.frequency = static_cast<int>(LittleEndian(bytes, body + 12, 4));
    // Page after page to the one that ends the stream, whose granule position counts the
    // frames of the whole sound; a file cut short has no such page.
    std::uint64_t serial = LittleEndian(bytes, 14, 4);
    bool ended = false;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t page = PageLength(bytes, at);
        if (page == 0 || ended || LittleEndian(bytes, at + 14, 4) != serial) {
            return std::nullopt;
        }
        auto granule = static_cast<std::int64_t>(LittleEndian(bytes, at + 6, 8));
        if (granule > 0) {
            length.frames = granule;
        }
        ended = (static_cast<unsigned char>(bytes[at + 5]) & kEndOfStream) != 0;
        at += page;
    }
    if (!ended || length.channels == 0 || length.frequency <= 0 || length.frames == 0) {
        return std::nullopt;
    }
    return length;
}

}  // namespace engine

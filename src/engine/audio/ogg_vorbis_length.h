#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct SoundLength {
    int frequency = 0;
    int channels = 0;
    std::int64_t frames = 0;
};

// What an Ogg Vorbis file tells of its sound in its page headers, without decoding it; nothing
// when the bytes are not one whole such file (cut short, pages out of order or of another
// stream). The pages' checksums are the decoder's to check.
std::optional<SoundLength> ReadOggVorbisLength(std::string_view bytes);

}  // namespace engine

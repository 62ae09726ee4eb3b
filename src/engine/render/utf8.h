/*
 * Decodes UTF-8 one code point at a time; a caller walks a text by adding the returned size to its
 * position, as TtfText::Covers does.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

struct CodePoint {
    char32_t value = 0;
    std::size_t size = 0;  // bytes
};

// The code point that starts at byte `at` of `utf8`; nothing for malformed or cut-off input.
inline std::optional<CodePoint> DecodeUtf8(std::string_view utf8, std::size_t at) {
    if (at >= utf8.size()) {
        return std::nullopt;
    }
    auto lead = static_cast<unsigned char>(utf8[at]);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    // The last byte needed must lie inside the text: a three-byte lead at 0 in a text of 2 bytes
    // gives 0 + 2 >= 2, so nothing.
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= utf8.size()) {
        return std::nullopt;
    }
    // The mask keeps the lead's payload bits. For E4 B8 AD, extra is 2 and the mask 0x0F, so cp
    // goes from 0x4 to 0x138 to 0x4E2D.
    char32_t cp = extra == 0 ? lead : lead & (0x3FU >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3FU);
    }
    return CodePoint{cp, static_cast<std::size_t>(extra) + 1};
}

}  // namespace engine

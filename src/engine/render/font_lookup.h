#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// A face in a font file: collections (.ttc) hold several.
struct FontFace {
    std::filesystem::path file;
    int index = 0;
};

// Noto Sans CJK (its Simplified Chinese face, which has the glyphs of all five languages)
// as fontconfig finds it; nothing when fontconfig only has another family to offer.
std::optional<FontFace> FindNotoSansCjk();

}  // namespace engine

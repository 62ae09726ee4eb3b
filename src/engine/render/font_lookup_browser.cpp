#include <system_error>

#include "engine/render/font_lookup.h"

namespace engine {

// The page ships a cut of Noto Sans CJK with the characters of the game's texts.
std::optional<FontFace> FindNotoSansCjk() {
    static constexpr const char* kShipped = "/fonts/pondhop.otf";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(kShipped, ec)) {
        return std::nullopt;
    }
    return FontFace{kShipped, 0};
}

}  // namespace engine

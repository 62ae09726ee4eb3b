#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Texture;

enum class TextHAlign { Left, Center, Right };

// A text broken into lines (see BreakLines) and the size, in pixels, it takes when set.
struct TextLayout {
    std::vector<std::string> lines;
    Vec2 size;
};

// Text set in Noto Sans CJK (found through fontconfig, or the font-path setting), so that
// Chinese, Japanese, Korean and Latin all show real glyphs. Rendered white, to be tinted when
// drawn; results are cached, so unchanged text is not set again.
class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    // Lines are broken at `wrapWidth` pixels by the rules of BreakLines; `wrapWidth` 0: one
    // line per line break. Null for empty text or a missing font.
    virtual std::shared_ptr<Texture> Render(std::string_view utf8, int pixelSize, int wrapWidth,
                                            TextHAlign align) = 0;
    // The lines Render sets and the size its texture has; measured, not set. No lines and
    // size 0 for empty text or a missing font.
    virtual TextLayout Layout(std::string_view utf8, int pixelSize, int wrapWidth) = 0;
    // The size Render's texture would have.
    Vec2 Measure(std::string_view utf8, int pixelSize, int wrapWidth) {
        return Layout(utf8, pixelSize, wrapWidth).size;
    }
    // Whether the font has a real glyph for every character of `utf8` (no empty boxes).
    virtual bool Covers(std::string_view utf8) = 0;
    // How many texts have been set so far (for tests and benchmarks).
    virtual int renderCount() const = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/font_lookup.h"
#include "engine/render/render_context.h"
#include "engine/render/text.h"
#include "engine/render/text_cache.h"

struct _TTF_Font;

namespace engine {

// Text set with SDL_ttf in Noto Sans CJK, or in the font at `fallback` when fontconfig has no
// Noto Sans CJK. One face serves every pixel size; lines are broken by BreakLines, not by
// SDL_ttf; rendered texts and layouts are kept in bounded caches, most recently used first.
class TtfText : public TextRenderer {
  public:
    static constexpr std::size_t kCachedTexts = 256;
    // Bytes of rendered texts kept, with the tinted copies the painter makes of them: a text
    // that changes often (a log, a counter) would otherwise keep hundreds of large textures.
    static constexpr std::size_t kCachedTextBytes = std::size_t{6} << 20;

    TtfText(std::weak_ptr<RenderContext> context, std::filesystem::path fallback);
    ~TtfText() override;
    TtfText(const TtfText&) = delete;
    TtfText& operator=(const TtfText&) = delete;

    std::shared_ptr<Texture> Render(std::string_view utf8, int pixelSize, int wrapWidth,
                                    TextHAlign align) override;
    TextLayout Layout(std::string_view utf8, int pixelSize, int wrapWidth) override;
    bool Covers(std::string_view utf8) override;
    int renderCount() const override { return renderCount_; }
    // Rendered texts kept for asking again.
    std::size_t cachedTexts() const { return textures_.size(); }
    // Faces of the font held open.
    int openFaces() const { return font_ ? 1 : 0; }

    // The face in use, once text has been asked for; nothing when there is none.
    const std::optional<FontFace>& face();

  private:
    struct FontCloser {
        void operator()(_TTF_Font* font) const;
    };
    _TTF_Font* FontFor(int pixelSize);

    std::weak_ptr<RenderContext> context_;
    std::filesystem::path fallback_;
    bool ttf_ = false;  // SDL_ttf is up
    bool looked_ = false;
    std::optional<FontFace> face_;
    // A face of the CJK font costs about two megabytes and best fit tries many sizes: one face
    // is kept open and set to each size as it is asked for.
    std::unique_ptr<_TTF_Font, FontCloser> font_;
    bool opened_ = false;  // opening was tried
    int fontSize_ = 0;     // the size the face is set to
    TextCache<std::shared_ptr<Texture>> textures_{kCachedTexts};
    TextCache<TextLayout> layouts_{kCachedTexts};
    std::string scratch_;  // the text with its terminating zero, reused
    int renderCount_ = 0;
};

}  // namespace engine

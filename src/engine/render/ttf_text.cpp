/*
 * Sets UTF-8 text as white textures and measures it, with one font face shared by all sizes.
 * Render looks in its cache, takes the broken lines from Layout, lets SDL_ttf draw them and hands
 * the surface to MakeTexture. Layout has a cache of its own. On a miss both go through FontFor,
 * which opens the face that face() chose and sets its size. As that size is shared state, FontFor
 * must come before measuring or drawing.
 */
#include "engine/render/ttf_text.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/render/line_break.h"
#include "engine/render/texture_impl.h"
#include "engine/render/utf8.h"

namespace engine {

namespace {

int WrapAlign(TextHAlign align) {
    switch (align) {
        case TextHAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextHAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextHAlign::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

void TtfText::FontCloser::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

TtfText::TtfText(std::weak_ptr<RenderContext> context, std::filesystem::path fallback)
    : context_(std::move(context)), fallback_(std::move(fallback)) {
    ttf_ = TTF_Init() == 0;
    if (!ttf_) {
        Debug::LogError(std::string("text cannot be drawn: SDL_ttf does not start (") +
                        TTF_GetError() + ")");
    }
}

TtfText::~TtfText() {
    // The font is closed here because members are destroyed only after this body, when TTF_Quit
    // would already have run.
    textures_.Clear();
    font_.reset();
    // TTF_Quit is owed only for a TTF_Init that succeeded.
    if (ttf_) {
        TTF_Quit();
    }
}

const std::optional<FontFace>& TtfText::face() {
    if (!looked_ && ttf_) {
        // Set before the search, so that a missing font is searched for and logged once, not at
        // each text.
        looked_ = true;
        face_ = FindNotoSansCjk();
        std::error_code ec;
        // The error code overload makes an unreadable path count as no file instead of throwing.
        if (!face_ && !fallback_.empty() && std::filesystem::is_regular_file(fallback_, ec)) {
            face_ = FontFace{fallback_, 0};
        }
        if (!face_) {
            Debug::LogError(
                "no font for text: fontconfig finds no Noto Sans CJK (package fonts-noto-cjk)" +
                std::string(fallback_.empty() ? " and no font path is set"
                                              : " and there is no font at " + fallback_.string()) +
                "; text is not drawn");
        }
    }
    return face_;
}

// The pointer stays owned by `font_`, and each call gives the same face, so asking for another
// size also changes it for whoever still holds the pointer.
TTF_Font* TtfText::FontFor(int pixelSize) {
    if (!opened_) {
        // Set before trying, so that a failure is final: later calls find `font_` null and return
        // without logging again.
        opened_ = true;
        const auto& chosen = face();
        if (!chosen) {
            return nullptr;
        }
        font_.reset(TTF_OpenFontIndex(chosen->file.c_str(), pixelSize, chosen->index));
        if (!font_) {
            Debug::LogError("the font " + chosen->file.string() + " cannot be opened (" +
                            TTF_GetError() + "); text is not drawn");
            return nullptr;
        }
        fontSize_ = pixelSize;
    }
    if (!font_) {
        return nullptr;
    }
    if (pixelSize != fontSize_) {
        if (TTF_SetFontSize(font_.get(), pixelSize) != 0) {
            Debug::LogWarning("the font cannot be set to size " + std::to_string(pixelSize) + " (" +
                              TTF_GetError() + ")");
            fontSize_ = 0;  // unknown now: set again next time
            return nullptr;
        }
        fontSize_ = pixelSize;
    }
    return font_.get();
}

std::shared_ptr<Texture> TtfText::Render(std::string_view utf8, int pixelSize, int wrapWidth,
                                         TextHAlign align) {
    if (utf8.empty() || pixelSize <= 0) {
        return nullptr;
    }
    // The key only views the caller's text; the cache copies it on insertion. Negative wrap widths
    // become 0 and so share one entry.
    TextKey key{utf8, pixelSize, std::max(0, wrapWidth), static_cast<int>(align)};
    // A kept failure is found too: `known` then points at a null texture, which is returned
    // without another try.
    if (auto* known = textures_.Find(key)) {
        return *known;
    }
    auto context = context_.lock();
    TTF_Font* font = context ? FontFor(pixelSize) : nullptr;
    // Nothing is cached here, as the cause is the context or the font and not this text.
    if (!font) {
        return nullptr;
    }
    // Layout asks FontFor for the same size, so `font` is still set to it when drawing below.
    TextLayout layout = Layout(utf8, pixelSize, key.wrap);
    std::string joined;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        joined += i > 0 ? "\n" : "";
        joined += layout.lines[i];
    }
    // Text without width, such as line breaks alone, leaves nothing to draw; the null is kept like
    // any other result.
    if (layout.size.x <= 0) {
        return textures_.Insert(key, nullptr);
    }
    // Alignment is a setting of the shared font, left over from the last text, so it is set before
    // each drawing.
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    // The lines are broken already: SDL_ttf only breaks at the line breaks.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, joined.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    ++renderCount_;
    std::shared_ptr<Texture> texture;
    std::string error;
    if (surface) {
        texture = MakeTexture(context, *surface, &error);
        SDL_FreeSurface(surface);
    } else {
        error = TTF_GetError();
    }
    if (!texture) {
        Debug::LogWarning("text \"" + std::string(utf8.substr(0, 40)) +
                          "\" cannot be drawn: " + error);
    }
    // A failure is kept too, so that it is not tried again every frame.
    std::shared_ptr<Texture> kept = textures_.Insert(key, std::move(texture));
    // Weighed again after each insertion, since tinted copies can make older textures grow. A 1000
    // by 500 text weighs 2000000 bytes, so three fit in the 6291456 allowed and a fourth pushes
    // out the oldest.
    textures_.Trim(kCachedTextBytes, [](const std::shared_ptr<Texture>& t) {
        return t ? HeldBytes(*t) : std::size_t{0};
    });
    return kept;
}

TextLayout TtfText::Layout(std::string_view utf8, int pixelSize, int wrapWidth) {
    if (utf8.empty() || pixelSize <= 0) {
        return {};
    }
    // Alignment moves lines within the texture without changing its size, so a fixed 0 lets all
    // alignments share one layout.
    TextKey key{utf8, pixelSize, std::max(0, wrapWidth), 0};
    if (auto* known = layouts_.Find(key)) {
        return *known;
    }
    TTF_Font* font = FontFor(pixelSize);
    if (!font) {
        return {};
    }
    auto width = [&](std::string_view run) {
        if (run.empty()) {
            return 0;
        }
        // A run is a view into the text with no terminating zero, which SDL_ttf needs. Reusing the
        // string spares an allocation for each of the many runs measured.
        scratch_.assign(run);
        int w = 0;
        int h = 0;
        return TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0 ? w : 0;
    };
    TextLayout layout;
    int widest = 0;
    for (std::string_view line : BreakLines(utf8, key.wrap, width)) {
        widest = std::max(widest, width(line));
        // The line is copied because the cached layout outlives the caller's text.
        layout.lines.emplace_back(line);
    }
    // As SDL_ttf sets lines: one line skip apart, the last one a font's height tall.
    auto count = static_cast<int>(layout.lines.size());
    // Three lines with a skip of 20 and a font height of 18 take 2 * 20 + 18 = 58 pixels.
    int height = (count - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    // Without width the height is 0 too, and Render takes that as nothing to draw.
    layout.size = {static_cast<float>(widest), static_cast<float>(widest > 0 ? height : 0)};
    return layouts_.Insert(key, std::move(layout));
}

bool TtfText::Covers(std::string_view utf8) {
    // Any size would do, as the glyphs a face has do not depend on it. The face is left at 16
    // until FontFor is next asked for another size.
    TTF_Font* font = FontFor(16);
    if (!font) {
        return false;
    }
    // Malformed input is not covered.
    for (std::size_t i = 0; i < utf8.size();) {
        auto cp = DecodeUtf8(utf8, i);
        if (!cp) {
            return false;
        }
        i += cp->size;
        // These steer the layout and need no glyph, so a font lacking them still covers the text.
        bool control = cp->value == '\n' || cp->value == '\r' || cp->value == '\t';
        if (!control && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp->value)) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace engine

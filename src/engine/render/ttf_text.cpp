#include "engine/render/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/render/texture_impl.h"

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
    textures_.Clear();
    fonts_.clear();
    if (ttf_) {
        TTF_Quit();
    }
}

const std::optional<FontFace>& TtfText::face() {
    if (!looked_ && ttf_) {
        looked_ = true;
        face_ = FindNotoSansCjk();
        std::error_code ec;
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

TTF_Font* TtfText::FontFor(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) {
        return it->second.get();
    }
    const auto& chosen = face();
    if (!chosen) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(chosen->file.c_str(), pixelSize, chosen->index);
    if (!font && fonts_.empty()) {
        Debug::LogError("the font " + chosen->file.string() + " cannot be opened (" +
                        TTF_GetError() + "); text is not drawn");
    }
    fonts_.emplace(pixelSize, font);
    return font;
}

std::shared_ptr<Texture> TtfText::Render(std::string_view utf8, int pixelSize, int wrapWidth,
                                         TextHAlign align) {
    if (utf8.empty() || pixelSize <= 0) {
        return nullptr;
    }
    TextKey key{utf8, pixelSize, std::max(0, wrapWidth), static_cast<int>(align)};
    if (auto* known = textures_.Find(key)) {
        return *known;
    }
    auto context = context_.lock();
    TTF_Font* font = context ? FontFor(pixelSize) : nullptr;
    if (!font) {
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    scratch_.assign(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, scratch_.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(key.wrap));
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
        Debug::LogWarning("text \"" + scratch_.substr(0, 40) + "\" cannot be drawn: " + error);
    }
    // A failure is kept too, so that it is not tried again every frame.
    return textures_.Insert(key, std::move(texture));
}

Vec2 TtfText::Measure(std::string_view utf8, int pixelSize, int wrapWidth) {
    if (utf8.empty() || pixelSize <= 0) {
        return {};
    }
    wrapWidth = std::max(0, wrapWidth);
    for (TextHAlign align : {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right}) {
        TextKey key{utf8, pixelSize, wrapWidth, static_cast<int>(align)};
        if (auto* known = textures_.Find(key)) {
            return *known ? Vec2{static_cast<float>((*known)->width()),
                                 static_cast<float>((*known)->height())}
                          : Vec2{};
        }
    }
    TextKey key{utf8, pixelSize, wrapWidth, 0};
    if (auto* known = sizes_.Find(key)) {
        return *known;
    }
    TTF_Font* font = FontFor(pixelSize);
    if (!font) {
        return {};
    }
    Vec2 size;
    int w = 0;
    int h = 0;
    scratch_.assign(utf8);
    // One line that fits is measured without setting it; anything else is set (and kept for
    // the Render that usually follows).
    if (utf8.find('\n') == std::string_view::npos &&
        TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0 && (wrapWidth == 0 || w <= wrapWidth)) {
        size = {static_cast<float>(w), static_cast<float>(h)};
    } else if (auto texture = Render(utf8, pixelSize, wrapWidth, TextHAlign::Left)) {
        return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
    sizes_.Insert(key, size);
    return size;
}

bool TtfText::Covers(std::string_view utf8) {
    TTF_Font* font = FontFor(16);
    if (!font) {
        return false;
    }
    // Decodes UTF-8 by hand only to ask for each code point; malformed input is not covered.
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
            return false;
        }
        Uint32 cp = extra == 0 ? lead : lead & (0x3FU >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (next & 0x3FU);
        }
        i += static_cast<std::size_t>(extra) + 1;
        bool control = cp == '\n' || cp == '\r' || cp == '\t';
        if (!control && TTF_GlyphIsProvided32(font, cp) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace engine

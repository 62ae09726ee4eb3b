#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

TextHAlign HorizontalOf(TextAnchor anchor) {
    float x = AnchorFraction(anchor).x;
    return x < 0.25F ? TextHAlign::Left : x > 0.75F ? TextHAlign::Right : TextHAlign::Center;
}

int Pixels(float v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

}  // namespace

void from_json(const Json& j, HorizontalWrapMode& mode) {
    ReadEnum(j, mode,
             {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
}

void Text::Fields(FieldTable& t) {
    Graphic::Fields(t);
    t.Add("text", &Text::SetText)
        .Add("fontSize", &Text::SetFontSize)
        .Add("alignment", &Text::alignment)
        .Add("horizontalOverflow", &Text::horizontalOverflow);
}

std::optional<Vec2> Text::preferredSize() const {
    if (!Engine::HasCurrent()) {
        return std::nullopt;
    }
    RenderSystem* render = RenderSystem::Find(Engine::Current());
    const RectTransform* rt = rectTransform();
    const Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!render || !canvas) {
        return std::nullopt;
    }
    float scale = canvas->scaleFactor();
    if (scale <= 0) {
        return std::nullopt;
    }
    if (text_.empty()) {
        return Vec2{};
    }
    int wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt->rect().w > 0
                   ? Pixels(rt->rect().w * scale)
                   : 0;
    Vec2 px = render->text().Measure(text_, Pixels(static_cast<float>(fontSize_) * scale), wrap);
    return px / scale;
}

void Text::OnDraw(const UiDrawContext& context, const RectF& screenRect, const Color& finalColor) {
    if (!context.render || text_.empty() || context.scaleFactor <= 0) {
        return;
    }
    const RectTransform* rt = rectTransform();
    // Set at canvas scale; a scaled element (a button's press pop) stretches the texture
    // instead of setting the text again every frame.
    Vec2 stretch = {rt->rect().w > 0 ? screenRect.w / (rt->rect().w * context.scaleFactor) : 1,
                    rt->rect().h > 0 ? screenRect.h / (rt->rect().h * context.scaleFactor) : 1};
    int size = Pixels(static_cast<float>(fontSize_) * context.scaleFactor);
    int wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt->rect().w > 0
                   ? Pixels(rt->rect().w * context.scaleFactor)
                   : 0;
    if (!rendered_ || size != renderedSize_ || wrap != renderedWrap_ || text_ != renderedText_) {
        texture_ = context.render->text().Render(text_, size, wrap, HorizontalOf(alignment));
        renderedText_ = text_;
        renderedSize_ = size;
        renderedWrap_ = wrap;
        rendered_ = true;
        ++renderCount_;
    }
    if (!texture_) {
        return;
    }
    float w = static_cast<float>(texture_->width()) * stretch.x;
    float h = static_cast<float>(texture_->height()) * stretch.y;
    Vec2 at = AnchorFraction(alignment);
    RectF dst{screenRect.x + (screenRect.w - w) * at.x, screenRect.y + (screenRect.h - h) * at.y, w,
              h};
    context.painter.Draw(*texture_, dst, finalColor);
}

}  // namespace engine

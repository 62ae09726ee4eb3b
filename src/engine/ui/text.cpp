/*
 * Sets a label's text through the render system's text renderer, keeps the result as a texture and
 * draws it aligned in the element's rectangle. WrapAt and Pixels turn canvas units into pixels for
 * measuring, fitting and drawing alike, so the three agree on sizes. OnDraw compares the current
 * settings with those remembered from the last time and has the text set again only when the pixel
 * size, wrap width or text differs. The queries fit and preferredSize work on their own and leave
 * that remembered state untouched.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Aligns the lines against each other inside the texture; OnDraw places the texture itself.
TextHAlign HorizontalOf(TextAnchor anchor) {
    float x = AnchorFraction(anchor).x;
    return x < 0.25F ? TextHAlign::Left : x > 0.75F ? TextHAlign::Right : TextHAlign::Center;
}

// Never below one pixel: size 14 at scale 0.03 is 0.42, which would round to 0.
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
        .Add("horizontalOverflow", &Text::horizontalOverflow)
        .Add("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Add("resizeTextMinSize", &Text::SetResizeTextMinSize)
        .Add("outlineColor", &Text::outlineColor)
        .Add("outlineWidth", &Text::outlineWidth);
}

// Measures at fontSize_, even when best fit would draw the text smaller. Empty text has a known
// size of zero, which differs from the empty optional returned when there is nothing to measure
// with.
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
    Vec2 px =
        render->text().Measure(text_, Pixels(static_cast<float>(fontSize_) * scale), WrapAt(scale));
    // Measured in pixels and handed back in canvas units: 100 pixels at scale 2 are 50 units.
    return px / scale;
}

// Returns a width in pixels, or 0 for no wrapping. The floor of 1 keeps a very narrow rectangle
// from turning into that 0; a width of 33.5 at scale 1.5 is 50.25 and gives 50.
int Text::WrapAt(float scale) const {
    const RectTransform* rt = rectTransform();
    // Rounded down, so that a wrapped line never runs past the rectangle.
    return horizontalOverflow == HorizontalWrapMode::Wrap && rt && rt->rect().w > 0
               ? std::max(1, static_cast<int>(rt->rect().w * scale))
               : 0;
}

TextFit Text::FitAt(TextRenderer& renderer, float scale) const {
    const RectTransform* rt = rectTransform();
    TextFit fit;
    fit.box = rt ? Vec2{rt->rect().w * scale, rt->rect().h * scale} : Vec2{};
    int wrap = WrapAt(scale);
    // Taking the smaller of the two lets the loop run at least once even when the minimum size is
    // above the font size. Without best fit it runs exactly once.
    int smallest = resizeTextForBestFit ? std::min(minSize_, fontSize_) : fontSize_;
    // From the largest size down, one pixel at a time: fewer lines at a smaller size can
    // make a text fit that a size just above did not.
    int last = 0;
    for (int size = fontSize_; size >= smallest; --size) {
        int px = Pixels(static_cast<float>(size) * scale);
        // Neighbouring sizes can round to the same pixels, and laying them out twice would be
        // wasted: at scale 0.5, sizes 14 and 13 both give 7. The starting 0 matches nothing, as
        // Pixels returns at least 1.
        if (px == last) {
            continue;
        }
        last = px;
        fit.pixelSize = px;
        fit.layout = renderer.Layout(text_, px, wrap);
        // Both directions must fit. If no size does, the loop runs out and fit holds the layout of
        // the smallest size tried.
        if (fit.layout.size.x <= fit.box.x && fit.layout.size.y <= fit.box.y) {
            break;
        }
    }
    return fit;
}

std::optional<TextFit> Text::fit() const {
    if (!Engine::HasCurrent()) {
        return std::nullopt;
    }
    RenderSystem* render = RenderSystem::Find(Engine::Current());
    const RectTransform* rt = rectTransform();
    const Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!render || !canvas || canvas->scaleFactor() <= 0) {
        return std::nullopt;
    }
    return FitAt(render->text(), canvas->scaleFactor());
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
    int wrap = WrapAt(context.scaleFactor);
    Vec2 box{rt->rect().w * context.scaleFactor, rt->rect().h * context.scaleFactor};
    // This outer check guards the fitting, which may lay the text out many times. It looks at more
    // than the inner check does, because the box and the minimum size can change the outcome of a
    // fit.
    if (!rendered_ || fontSize_ != renderedFontSize_ || wrap != renderedWrap_ ||
        box != renderedBox_ || text_ != renderedText_ || resizeTextForBestFit != renderedBestFit_ ||
        minSize_ != renderedMinSize_) {
        int size = resizeTextForBestFit
                       ? FitAt(context.render->text(), context.scaleFactor).pixelSize
                       : Pixels(static_cast<float>(fontSize_) * context.scaleFactor);
        // A new fit often ends at the same pixels. Raising the font size of a text that best fit
        // still sets at 10 pixels, or changing only the height of the box, keeps the texture.
        if (!rendered_ || size != renderedSize_ || wrap != renderedWrap_ ||
            text_ != renderedText_) {
            texture_ = context.render->text().Render(text_, size, wrap, HorizontalOf(alignment));
            ++renderCount_;
        }
        // Remembered even when the texture was kept, so the next frame does not fit again for the
        // same settings.
        renderedText_ = text_;
        renderedSize_ = size;
        renderedWrap_ = wrap;
        renderedFontSize_ = fontSize_;
        renderedBox_ = box;
        renderedBestFit_ = resizeTextForBestFit;
        renderedMinSize_ = minSize_;
        rendered_ = true;
    }
    if (!texture_) {
        return;
    }
    // The stretch carries over any scaling of the element: a rectangle 100 units wide at canvas
    // scale 2, shown 220 pixels wide, stretches the texture by 1.1.
    float w = static_cast<float>(texture_->width()) * stretch.x;
    float h = static_cast<float>(texture_->height()) * stretch.y;
    Vec2 at = AnchorFraction(alignment);
    // The anchor fraction shares out the spare room: 80 pixels of text in 200 at fraction 0.5
    // start 60 in. Text wider than the rectangle makes the room negative and, at 0.5, sticks out
    // equally on both sides.
    RectF dst{screenRect.x + (screenRect.w - w) * at.x, screenRect.y + (screenRect.h - h) * at.y, w,
              h};
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // Eight copies around the text, whole pixels apart, so the edge stays crisp.
        float d = std::max(1.0F, std::round(outlineWidth * context.scaleFactor));
        Color edge = outlineColor;
        // The outline fades along with the text: its own alpha of 0.8 under a final alpha of 0.5
        // gives 0.4.
        edge.a *= finalColor.a;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0) {
                    RectF around = dst;
                    around.x += static_cast<float>(dx) * d;
                    around.y += static_cast<float>(dy) * d;
                    context.painter.Draw(*texture_, around, edge);
                }
            }
        }
    }
    // Drawn last, so the text lies on top of its outline copies.
    context.painter.Draw(*texture_, dst, finalColor);
}

}  // namespace engine

/*
 * Turns an element's screen rectangle into painter calls. OnDraw drives it: DrawnPart shrinks the
 * rectangle to the sprite's aspect through FittedArea and cuts it to the fill, CoverOutside paints
 * the surroundings when asked, and the rest is drawn as a plain fill or a rasterised sprite.
 * Drawing changes no member, so the result follows from the fields and the rectangle passed in.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/render/texture.h"
#include "engine/ui/enum_field.h"

namespace engine {

void from_json(const Json& j, ImageType& type) {
    ReadEnum(j, type, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
}

void from_json(const Json& j, FillMethod& method) {
    ReadEnum(j, method,
             {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
}

// fillAmount is bound to its setter, so a loaded value is clamped like one set from code.
void Image::Fields(FieldTable& t) {
    Graphic::Fields(t);
    t.Add("sprite", &Image::sprite)
        .Add("type", &Image::type)
        .Add("fillMethod", &Image::fillMethod)
        .Add("fillOrigin", &Image::fillOrigin)
        .Add("fillAmount", &Image::SetFillAmount)
        .Add("preserveAspect", &Image::preserveAspect)
        .Add("coverOutside", &Image::coverOutside);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0F, 1.0F);
}

// Centres the largest rectangle of the sprite's aspect inside rect: a square sprite in 300 by 100
// gets 100 by 100, moved 100 right. An empty sprite or rectangle skips the fitting, which would
// divide by zero.
RectF Image::FittedArea(const RectF& rect) const {
    RectF area = rect;
    if (preserveAspect && sprite && sprite->pixelSize().x > 0 && sprite->pixelSize().y > 0 &&
        rect.w > 0 && rect.h > 0) {
        float aspect = sprite->pixelSize().x / sprite->pixelSize().y;
        if (rect.w / rect.h > aspect) {
            area.w = rect.h * aspect;
            area.x = rect.x + (rect.w - area.w) / 2;
        } else {
            area.h = rect.w / aspect;
            area.y = rect.y + (rect.h - area.h) / 2;
        }
    }
    return area;
}

Image::Part Image::DrawnPart(const RectF& rect) const {
    RectF area = FittedArea(rect);
    Part part{area, {0, 0, 1, 1}};
    if (type != ImageType::Filled) {
        return part;
    }
    // Rectangle and uv are cut by the same fraction, so the sprite is cropped, not squeezed. At
    // 0.25 from the far side, a width of 200 starting at 0 becomes 50 starting at 150, with uv.x
    // at 0.75.
    float f = fillAmount_;
    bool fromFar = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
        part.rect.w = area.w * f;
        part.uv.w = f;
        if (fromFar) {
            part.rect.x = area.x + area.w - part.rect.w;
            part.uv.x = 1 - f;
        }
    } else {
        part.rect.h = area.h * f;
        part.uv.h = f;
        if (fromFar) {
            part.rect.y = area.y + area.h - part.rect.h;
            part.uv.y = 1 - f;
        }
    }
    return part;
}

void Image::CoverOutside(const UiDrawContext& context, const RectF& rect,
                         const Color& paint) const {
    Vec2 view = context.painter.size();
    if (rect.w <= 0 || rect.h <= 0) {
        context.painter.Fill({0, 0, view.x, view.y}, paint);
        return;
    }
    // Clamping keeps the bands inside the view when the hole reaches past it. The side bands take
    // the full height and the other two just the width between them, so none overlap and a
    // translucent paint is not blended twice.
    float left = std::clamp(rect.x, 0.0F, view.x);
    float right = std::clamp(rect.x + rect.w, 0.0F, view.x);
    float low = std::clamp(rect.y, 0.0F, view.y);
    float high = std::clamp(rect.y + rect.h, 0.0F, view.y);
    const RectF bands[] = {{0, 0, left, view.y},
                           {right, 0, view.x - right, view.y},
                           {left, 0, right - left, low},
                           {left, high, right - left, view.y - high}};
    for (const RectF& band : bands) {
        if (band.w > 0 && band.h > 0) {
            context.painter.Fill(band, paint);
        }
    }
}

void Image::OnDraw(const UiDrawContext& context, const RectF& screenRect, const Color& finalColor) {
    Part part = DrawnPart(screenRect);
    if (coverOutside) {
        // The bands and the image meet on whole pixels: from fractional edges the renderer
        // would round each on its own, and a line of what lies below would show between them.
        RectF whole = FittedArea(screenRect);
        float left = std::round(whole.x);
        float low = std::round(whole.y);
        // The far edges are rounded, not the size: x 10.4 with width 20.4 spans 10 to 31, where a
        // rounded width would end at 30.
        whole = {left, low, std::round(whole.x + whole.w) - left,
                 std::round(whole.y + whole.h) - low};
        CoverOutside(context, whole, finalColor);
        if (type == ImageType::Simple) {
            part.rect = whole;
        }
    }
    // Tested after the bands are painted, so an image closed to nothing still covers its
    // surroundings.
    if (part.rect.w <= 0 || part.rect.h <= 0) {
        return;
    }
    if (!sprite) {
        context.painter.Fill(part.rect, finalColor);
        return;
    }
    // Rasterised at the whole image's size, so a fill in motion reuses one raster.
    RectF whole = FittedArea(screenRect);
    // A sliver under half a pixel rounds to 0, so the raster size is held to at least 1.
    int w = std::max(1, static_cast<int>(std::lround(whole.w)));
    int h = std::max(1, static_cast<int>(std::lround(whole.h)));
    std::shared_ptr<Texture> texture = sprite->Raster(w, h);
    if (!texture) {
        return;
    }
    bool partial = part.uv.w < 1 || part.uv.h < 1;
    context.painter.Draw(*texture, part.rect, finalColor, false, 0, partial ? &part.uv : nullptr);
}

}  // namespace engine

#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

void from_json(const Json& j, ImageType& type);
void from_json(const Json& j, FillMethod& method);

// A sprite stretched over the element's rectangle, tinted by its colour; without a sprite, a
// plain rectangle of its colour. Filled images show only fillAmount of it, from the left or
// right (fillOrigin 0 or 1) for a horizontal fill, from the bottom or top for a vertical one.
class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;
    // Also paints the whole view outside the image's rectangle in its colour, so that a ring
    // closing to nothing (a scene transition's iris) covers the screen.
    bool coverOutside = false;

    static void Fields(FieldTable& t);

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // The part of `rect` that is drawn and the part of the sprite it shows (0 to 1, origin at
    // the bottom left).
    struct Part {
        RectF rect;
        RectF uv;
    };
    Part DrawnPart(const RectF& rect) const;

  protected:
    void OnDraw(const UiDrawContext& context, const RectF& screenRect,
                const Color& finalColor) override;

  private:
    RectF FittedArea(const RectF& rect) const;
    void CoverOutside(const UiDrawContext& context, const RectF& rect, const Color& paint) const;

    float fillAmount_ = 1;
};

}  // namespace engine

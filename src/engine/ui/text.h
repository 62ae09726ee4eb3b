#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/text.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Texture;

enum class HorizontalWrapMode { Wrap, Overflow };
void from_json(const Json& j, HorizontalWrapMode& mode);

// How a label's text is set in its rectangle: the pixel size, the lines and their size, and
// the rectangle's size in pixels.
struct TextFit {
    int pixelSize = 0;
    TextLayout layout;
    Vec2 box;
};

// A label: UTF-8 text set at fontSize canvas units, placed in the element's rectangle by
// alignment, wrapped at the rectangle's width or running past it. With best fit, a text that
// does not fit the rectangle at fontSize is set at the largest size down to resizeTextMinSize
// that fits. It is set through the render system's text renderer at that size x the canvas's
// scale factor pixels and kept until the text, the pixel size or the wrap width change. With
// an outline width above 0 the text is first drawn in outlineColor around itself, so that it
// reads on light and dark ground alike.
class Text : public Graphic {
  public:
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // canvas units
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    bool resizeTextForBestFit = false;

    static void Fields(FieldTable& t);

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int size) { minSize_ = size < 1 ? 1 : size; }

    // How the text is set in the rectangle now; nothing without a render system or a canvas.
    std::optional<TextFit> fit() const;

    // The size the text takes unwrapped (or wrapped at the current width), in canvas units;
    // nothing without a render system or a canvas to measure it for.
    std::optional<Vec2> preferredSize() const;
    // How many times this label has had its text set by the renderer.
    int renderCount() const { return renderCount_; }

  protected:
    void OnDraw(const UiDrawContext& context, const RectF& screenRect,
                const Color& finalColor) override;

  private:
    // The fit at canvas scale `scale`.
    TextFit FitAt(TextRenderer& renderer, float scale) const;
    int WrapAt(float scale) const;

    std::string text_;
    int fontSize_ = 14;
    int minSize_ = 10;

    std::shared_ptr<Texture> texture_;
    std::string renderedText_;
    int renderedSize_ = 0;
    int renderedWrap_ = 0;
    int renderedFontSize_ = 0;  // what the pixel size was fitted for
    Vec2 renderedBox_;
    bool renderedBestFit_ = false;
    int renderedMinSize_ = 0;
    bool rendered_ = false;
    int renderCount_ = 0;
};

}  // namespace engine

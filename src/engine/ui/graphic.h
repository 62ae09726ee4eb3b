#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/render/painter.h"

namespace engine {

class RectTransform;
class RenderSystem;

// What a graphic draws with, handed down by its canvas.
struct UiDrawContext {
    Painter& painter;
    RenderSystem* render = nullptr;
    float scaleFactor = 1;  // the canvas's, canvas units to pixels
    float alpha = 1;        // from the canvas groups above
};

// Something a canvas draws in its element's rectangle, and that the pointer can hit
// (raycastTarget). Its colour is multiplied by the tint a selectable sets for its state and
// by an alpha of its own (a toggle's mark fades this way) and the canvas groups' alpha.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    static void Fields(FieldTable& t);

    RectTransform* rectTransform() const;

    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    float rendererAlpha() const { return rendererAlpha_; }
    void SetRendererAlpha(float alpha) { rendererAlpha_ = alpha; }
    // color x tint x renderer alpha x `groupAlpha`.
    Color FinalColor(float groupAlpha) const;

    // Whether the pointer at `screen` (pixels) hits this graphic.
    virtual bool Raycast(Vec2 screen) const;
    void Draw(const UiDrawContext& context);

  protected:
    void Awake() override;
    // Draws into `screenRect` (pixels) in `finalColor`.
    virtual void OnDraw(const UiDrawContext& context, const RectF& screenRect,
                        const Color& finalColor) = 0;

  private:
    Color tint_{1, 1, 1, 1};
    float rendererAlpha_ = 1;
};

}  // namespace engine

#pragma once

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/render/painter.h"

namespace engine {

class Engine;
class RectTransform;
class RenderSystem;

// A screen-space interface root: its rectangle covers the whole game view in canvas units,
// scaled from a reference resolution (1920x1080) by matching the view's width and height
// logarithmically (0 matches the width, 1 the height). It draws its active graphics in
// hierarchy order, parents first and siblings in order, as one render overlay; canvases
// with a higher sortingOrder draw on top. A canvas inside another interface element is laid
// out and drawn as part of the outer one.
class Canvas : public Component {
  public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5F;

    static void Fields(FieldTable& t);

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // Canvas units to pixels for a view of `viewSize` pixels.
    float ScaleFactorFor(Vec2 viewSize) const;
    // For the current game view.
    float scaleFactor() const;
    // The game view's size in canvas units.
    Vec2 size() const;
    Vec2 viewSize() const;

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // Drawn after canvases of the same sortingOrder enabled before it.
    std::uint64_t enableSequence() const { return sequence_; }

    // Runs the size fitters and layout groups below this canvas and brings every element's
    // localPosition in line with its layout.
    void UpdateLayout();
    // Draws the canvas as its overlay does.
    void Draw(Painter& painter);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void AttachOverlay();
    void DetachOverlay();

    int sortingOrder_ = 0;
    int overlay_ = 0;
    RenderSystem* overlayOwner_ = nullptr;
    std::uint64_t sequence_ = 0;
};

}  // namespace engine

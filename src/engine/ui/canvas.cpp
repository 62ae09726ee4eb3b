/*
 * Lays out a tree of interface elements and draws it as one overlay of the render system. Enabling
 * a canvas registers it and attaches the overlay; LateUpdate attaches one if it is still lacking
 * and then runs the layout. The overlay's callback leads to Draw, which lays out again and walks
 * the tree with a DrawVisitor. The attach and detach steps share overlay_, where zero means none
 * is attached, and overlayOwner_, the render system that issued it.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

class DrawVisitor : public UiVisitor {
  public:
    DrawVisitor(Painter& painter, RenderSystem* render, float scale)
        : painter_(painter), render_(render), scale_(scale) {}

    void Visit(GameObject& object, const UiNodeState& state) override {
        if (!state.showGraphics || state.alpha <= 0) {
            return;
        }
        UiDrawContext context{painter_, render_, scale_, state.alpha};
        for (const auto& c : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (graphic && graphic->isActiveAndEnabled()) {
                graphic->Draw(context);
            }
        }
    }
    void PushClip(const RectF& rect) override { painter_.PushClip(rect); }
    void PopClip() override { painter_.PopClip(); }

  private:
    Painter& painter_;
    RenderSystem* render_;
    float scale_;
};

// Fitters size an element before its layout group places the children, parents first.
void LayoutBranch(GameObject& object) {
    // Returning here leaves out the whole branch, so nothing below an inactive or dying object is
    // fitted or arranged.
    if (!object.activeInHierarchy() || object.isDestroyPending()) {
        return;
    }
    if (auto* fitter = object.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) {
        fitter->Fit();
    }
    if (auto* grid = object.GetComponent<GridLayoutGroup>(); grid && grid->enabled()) {
        grid->Layout();
    }
    for (Transform* child : object.transform().children()) {
        LayoutBranch(child->gameObject());
    }
}

// Runs after LayoutBranch has finished, so positions come from final sizes. Inactive objects are
// synced too, and a plain transform is passed over while its children are still visited.
void SyncBranch(Transform& t) {
    if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
        rt->SyncLocalPosition();
    }
    for (Transform* child : t.children()) {
        SyncBranch(*child);
    }
}

}  // namespace

void Canvas::Fields(FieldTable& t) {
    t.Add("sortingOrder", &Canvas::SetSortingOrder)
        .Add("referenceResolution", &Canvas::referenceResolution)
        .Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) {
        return;
    }
    sortingOrder_ = order;
    // The render system is given the order only when the overlay is added, so an attached one must
    // be added anew. Otherwise the next attach picks up the stored order.
    if (overlay_ != 0) {
        DetachOverlay();
        AttachOverlay();
    }
}

float Canvas::ScaleFactorFor(Vec2 view) const {
    // Keeps zero and negative sizes out of the divisions and logarithms below; size() divides by
    // the result.
    if (view.x <= 0 || view.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1;
    }
    float logWidth = std::log2(view.x / referenceResolution.x);
    float logHeight = std::log2(view.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0F, 1.0F);
    // Blending logarithms makes doubling and halving cancel out. A 3840x1080 view against
    // 1920x1080 gives logs 1 and 0; a match of 0.5 yields 2^0.5, about 1.41, where a plain average
    // would give 1.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::viewSize() const {
    if (!Engine::HasCurrent()) {
        return referenceResolution;
    }
    const Screen& screen = Engine::Current().screen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(viewSize());
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return viewSize() / s;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

bool Canvas::isRootCanvas() const {
    // Only the direct parent counts: with none, or with a plain transform as parent, the canvas is
    // a root.
    return dynamic_cast<RectTransform*>(transform().parent()) == nullptr;
}

void Canvas::Awake() {
    if (!rectTransform()) {
        Debug::LogWarning("canvas \"" + name() +
                          "\" has a plain transform; give it a RectTransform");
    }
}

void Canvas::OnEnable() {
    sequence_ = CanvasRegistry::Of(Engine::Current()).Add(*this);
    if (RectTransform* rt = rectTransform()) {
        rt->SyncLocalPosition();
    }
    AttachOverlay();
}

void Canvas::OnDisable() {
    CanvasRegistry::Of(Engine::Current()).Remove(*this);
    DetachOverlay();
}

void Canvas::LateUpdate() {
    // A render system installed after the canvas woke still gets it drawn.
    if (overlay_ == 0) {
        AttachOverlay();
    }
    UpdateLayout();
}

void Canvas::AttachOverlay() {
    // A nested canvas keeps overlay_ at zero, so LateUpdate asks again each time and attaches it
    // once it has become a root.
    if (overlay_ != 0 || !isRootCanvas()) {
        return;
    }
    RenderSystem* render = RenderSystem::Find(Engine::Current());
    if (!render) {
        return;
    }
    // The callback holds a Ref instead of `this` and checks it at each call, so a canvas that is
    // gone or disabled draws nothing.
    Ref<Canvas> self(this);
    overlay_ = render->AddOverlay(sortingOrder_, [self](Painter& painter) {
        if (Canvas* canvas = self.get(); canvas && canvas->isActiveAndEnabled()) {
            canvas->Draw(painter);
        }
    });
    overlayOwner_ = render;
}

void Canvas::DetachOverlay() {
    if (overlay_ == 0) {
        return;
    }
    // Only the render system that took the overlay is told; one installed since never had it.
    if (RenderSystem::Find(Engine::Current()) == overlayOwner_) {
        overlayOwner_->RemoveOverlay(overlay_);
    }
    overlay_ = 0;
    overlayOwner_ = nullptr;
}

void Canvas::UpdateLayout() {
    LayoutBranch(gameObject());
    SyncBranch(transform());
}

void Canvas::Draw(Painter& painter) {
    // Checked again because a canvas may be moved under another element while its overlay stays
    // attached.
    if (!isRootCanvas()) {
        return;
    }
    // Picks up changes made since LateUpdate, so the drawing below uses current positions.
    UpdateLayout();
    DrawVisitor visitor(painter, RenderSystem::Find(Engine::Current()), scaleFactor());
    WalkUi(gameObject(), visitor);
}

}  // namespace engine

/*
 * Turns the pointer state of a frame into calls on handler components. Process lays out the
 * canvases, finds the object under the pointer, then handles hover, release, press, drag and
 * scroll in that order, passing them that one hit. The steps share data_, which the handlers
 * receive by reference: a press records the pressed object and the drag candidate there, later
 * frames read them, and a release clears them. Objects are held through Ref and fetched again when
 * needed, since a handler can change the scene between two steps.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/ui_raycast.h"

namespace engine {

void EventSystem::Fields(FieldTable& t) {
    t.Add("dragThreshold", &EventSystem::dragThreshold);
}

using events::Execute;
using events::ExecuteHierarchy;
using events::FindHandler;

// Searches the world on each call and gives null when no engine is current, so no pointer to a
// working system is cached.
EventSystem* EventSystem::current() {
    return Engine::HasCurrent() ? Engine::Current().world().FindObjectOfType<EventSystem>()
                                : nullptr;
}

void EventSystem::Awake() {
    EventSystem* first = current();
    if (first && first != this) {
        Debug::LogWarning("a second EventSystem on \"" + name() + "\" stays idle; \"" +
                          first->name() + "\" handles the pointer");
    }
}

void EventSystem::OnDisable() {
    Reset();
}

// Drops the press, drag and hover state without sending up, end drag or exit. The selection stays,
// and the next Process starts with a zero delta.
void EventSystem::Reset() {
    data_ = {};
    hovered_.clear();
    hasLastPosition_ = false;
}

void EventSystem::Update() {
    // Asked again each frame, so an idle system takes over once the first is no longer the one
    // found.
    if (current() == this) {
        Process();
    }
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) {
        return;
    }
    GameObject* old = selected_.get();
    // Stored before the handlers run, so a handler that reads the selection sees the new object,
    // and one that selects the same object again returns at once instead of recursing.
    selected_ = object;
    Execute<IDeselectHandler>(old, [this](IDeselectHandler& h) { h.OnDeselect(data_); });
    Execute<ISelectHandler>(object, [this](ISelectHandler& h) { h.OnSelect(data_); });
}

void EventSystem::Process() {
    Engine& engine = Engine::Current();
    std::int64_t frame = engine.time().frameCount();
    // Process can be called by hand before Update runs. The second call in a frame must do
    // nothing, or the same down and up would be delivered twice.
    if (frame == processedFrame_) {
        return;
    }
    processedFrame_ = frame;
    // Layout comes before the raycast, so that the hit test uses the rectangles of this frame.
    for (Canvas* canvas : CanvasRegistry::Of(engine).InDrawOrder()) {
        canvas->UpdateLayout();
    }
    const Input& input = engine.input();
    Vec2 position = input.pointerPosition();
    data_.position = position;
    // Without a previous position the delta is zero; otherwise the first frame would report a jump
    // from the origin.
    data_.delta = hasLastPosition_ ? position - lastPosition_ : Vec2{};
    lastPosition_ = position;
    hasLastPosition_ = true;
    UiHit hit = RaycastUi(engine, position);
    data_.pointerCurrentRaycast = hit.object;
    // The pointer enters what it lands on before pressing it (a tap has no hover before).
    ProcessHover(hit.object);
    // An up waits for the next frame after its down, so an up with a down means a release
    // followed by a new press.
    if (input.GetPointerUp()) {
        // A cancelled hold lets go of what it pressed, over nothing.
        ProcessRelease(input.GetPointerCancelled() ? nullptr : hit.object);
    }
    if (input.GetPointerDown()) {
        ProcessPress(hit.object);
    }
    if (input.GetPointer()) {
        ProcessDrag();
    }
    if (input.scrollDelta() != Vec2{}) {
        ProcessScroll(hit.object, input.scrollDelta());
    }
}

void EventSystem::ProcessPress(GameObject* hit) {
    data_.eligibleForClick = true;
    // Movement up to the press is not part of a drag. With a zero delta, ProcessDrag also returns
    // early in the frame of the press.
    data_.delta = {};
    data_.dragging = false;
    data_.useDragThreshold = true;
    data_.pressPosition = data_.position;
    // A press selects the selectable under it, or clears the selection.
    SetSelectedGameObject(FindHandler<ISelectHandler>(hit));
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        hit, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // An object that handles clicks but not downs still counts as pressed, or the release could
    // not match it. A down handler found on a child wins over a click handler on its parent.
    if (!pressed) {
        pressed = FindHandler<IPointerClickHandler>(hit);
    }
    data_.pointerPress = pressed;
    data_.rawPointerPress = hit;
    GameObject* drag = FindHandler<IDragHandler>(hit);
    data_.pointerDrag = drag;
    Execute<IInitializePotentialDragHandler>(
        drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::ProcessRelease(GameObject* hit) {
    GameObject* pressed = data_.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    GameObject* drag = data_.pointerDrag.get();
    // The click handler is looked up from where the pointer is released and must be the pressed
    // object itself. If a child took the down and only its parent handles clicks, the two differ
    // and no click is sent.
    if (pressed && pressed == clickTarget && data_.eligibleForClick) {
        Execute<IPointerClickHandler>(pressed,
                                      [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    } else if (drag && data_.dragging) {
        ExecuteHierarchy<IDropHandler>(hit, [this](IDropHandler& h) { h.OnDrop(data_); });
    }
    data_.eligibleForClick = false;
    data_.pointerPress.reset();
    data_.rawPointerPress.reset();
    // End drag goes out after click or drop. Its handler still finds dragging and pointerDrag set,
    // but pointerPress already empty.
    if (drag && data_.dragging) {
        Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.dragging = false;
    data_.pointerDrag.reset();
}

void EventSystem::ProcessHover(GameObject* hit) {
    // A null hit with a filled hovered_ goes on: pointerEnter also reads null once its object is
    // gone, and the ancestors still on the list need their exit.
    if (hit == data_.pointerEnter.get() && (hit || hovered_.empty())) {
        return;
    }
    // Leave what is no longer under the pointer, up to the first ancestor both share.
    auto isHovered = [this](const GameObject* o) {
        return std::any_of(hovered_.begin(), hovered_.end(),
                           [o](const Ref<GameObject>& r) { return r.get() == o; });
    };
    // With an icon, its button and a panel hovered, moving to a label under the same button makes
    // the button the common object: the icon gets an exit, the label an enter, button and panel
    // nothing.
    GameObject* common = nullptr;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (isHovered(&t->gameObject())) {
            common = &t->gameObject();
            break;
        }
    }
    while (!hovered_.empty() && (!common || hovered_.front().get() != common)) {
        GameObject* leaving = hovered_.front().get();
        hovered_.erase(hovered_.begin());
        Execute<IPointerExitHandler>(leaving,
                                     [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    }
    data_.pointerEnter = hit;
    std::vector<Ref<GameObject>> entered;
    for (Transform* t = hit ? &hit->transform() : nullptr; t && &t->gameObject() != common;
         t = t->parent()) {
        entered.emplace_back(&t->gameObject());
    }
    // Inserting at the front keeps the list deepest first, which the exit loop relies on when it
    // removes from the front until it meets the common ancestor.
    hovered_.insert(hovered_.begin(), entered.begin(), entered.end());
    for (const auto& ref : entered) {
        Execute<IPointerEnterHandler>(ref.get(),
                                      [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }
}

void EventSystem::ProcessDrag() {
    GameObject* drag = data_.pointerDrag.get();
    if (!drag || data_.delta == Vec2{}) {
        return;
    }
    if (!data_.dragging) {
        float moved = Vec2::Distance(data_.position, data_.pressPosition);
        // Distance is taken from the press position, not summed per frame: with a threshold of 10,
        // a pointer 8 pixels away waits and one 12 away starts the drag. A handler may clear
        // useDragThreshold at the press, and then the first movement starts it.
        if (data_.useDragThreshold && moved < dragThreshold) {
            return;
        }
        // During begin drag, dragging is still false; it is true by the first OnDrag, which
        // follows in the same frame.
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        data_.dragging = true;
        // A drag is not a click: the pressed object lets go now, unless it is the one dragged.
        data_.eligibleForClick = false;
        GameObject* pressed = data_.pointerPress.get();
        if (pressed && pressed != drag) {
            Execute<IPointerUpHandler>(pressed,
                                       [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.pointerPress.reset();
            data_.rawPointerPress.reset();
        }
    }
    Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::ProcessScroll(GameObject* hit, Vec2 scroll) {
    // Set only while the scroll is delivered, so handlers of other events read zero.
    data_.scrollDelta = scroll;
    ExecuteHierarchy<IScrollHandler>(hit, [this](IScrollHandler& h) { h.OnScroll(data_); });
    data_.scrollDelta = {};
}

}  // namespace engine

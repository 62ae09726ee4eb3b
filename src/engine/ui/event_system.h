#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields_fwd.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

// Turns the pointer into interface events, once per frame in its Update: it finds the
// topmost target under the pointer (see RaycastUi) and delivers enter and exit as the hover
// changes, down, up, click (down and up on the same object without a drag), begin drag,
// drag and end drag to the object that took the drag (after the pointer moved dragThreshold
// pixels), drop to the object under the pointer at release, and scroll. Each goes to the
// first object with a handler of its kind, from the hit object up its parents.
// One per run: the first active one works, others stay idle.
class EventSystem : public Component {
  public:
    float dragThreshold = 10;  // pixels

    static void Fields(FieldTable& t);

    // The working event system of the current engine, or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* object);

    // The object that took the press now held, or null: what a press reached, whatever was
    // on screen when it was made.
    GameObject* pressedGameObject() const { return data_.pointerPress.get(); }

    // Whether the pointer was over an interface target when events were last processed.
    bool IsPointerOverGameObject() const { return data_.pointerCurrentRaycast.get() != nullptr; }

    // Processes this frame's pointer now (Update does it once a frame).
    void Process();

  protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ProcessPress(GameObject* hit);
    void ProcessRelease(GameObject* hit);
    void ProcessHover(GameObject* hit);
    void ProcessDrag();
    void ProcessScroll(GameObject* hit, Vec2 scroll);
    void Reset();

    PointerEventData data_;
    std::vector<Ref<GameObject>> hovered_;  // the hovered object and its ancestors, deepest first
    Ref<GameObject> selected_;
    Vec2 lastPosition_;
    bool hasLastPosition_ = false;
    std::int64_t processedFrame_ = -1;
};

}  // namespace engine

/*
 * Gives the interface tests a base fixture, a probe that logs pointer events, and comparisons with
 * a tolerance. The builders stack up: a button is made on an image, which is made on a rect, each
 * returning a reference to the newest component. The pointer helpers queue an input event and then
 * step one frame, so what a test reads afterwards reflects that event's frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_raycast.h"
#include "support/engine_fixture.h"

namespace ui_test {

using engine::Vec2;

// Writes every pointer event it receives as "<object>.<event>".
class Probe : public engine::Component,
              public engine::IPointerEnterHandler,
              public engine::IPointerExitHandler,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler,
              public engine::IDropHandler,
              public engine::IScrollHandler {
  public:
    // Borrowed, so the vector must outlive the probe's use of it. Several probes may share one
    // vector, which then shows the order of events across objects. While it is null, events are
    // handled but not recorded.
    std::vector<std::string>* journal = nullptr;

    void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note("endDrag"); }
    void OnDrop(engine::PointerEventData&) override { Note("drop"); }
    void OnScroll(engine::PointerEventData&) override { Note("scroll"); }

  private:
    void Note(const char* what) {
        if (journal) {
            journal->push_back(name() + "." + what);
        }
    }
};

// A headless engine with the interface types registered, a 1920x1080 game view (so that
// canvas units are pixels unless a test changes it) and helpers to build and poke panels.
class UiTest : public testing_support::EngineFixture {
  protected:
    // A derived fixture that overrides this has to call it, or the interface types stay
    // unregistered and the view unset.
    void SetUp() override {
        engine::RegisterUiComponents(engine().components());
        SetView(1920, 1080);
    }

    // Only stores the size and steps no frame. Tests may call it at any point, also after a canvas
    // exists.
    void SetView(int w, int h) { engine().screen() = {w, h}; }

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        // The RectTransform is handed over at creation, so it is the object's own transform rather
        // than an added component.
        auto& o = world().CreateObject(name, std::make_unique<engine::RectTransform>());
        auto& canvas = o.AddComponent<engine::Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A centre-anchored element of `size` at `position` (canvas units from the parent's centre).
    engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                    Vec2 position = {}, Vec2 size = {100, 100}) {
        auto& o = world().CreateObject(name, std::make_unique<engine::RectTransform>());
        // Parented first and with false, so that the size and position set below are read against
        // the new parent.
        o.transform().SetParent(&parent, false);
        // The cast is unchecked. It holds because this object was created with a RectTransform
        // just above.
        auto& rt = static_cast<engine::RectTransform&>(o.transform());
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }

    engine::Image& MakeImage(const std::string& name, engine::Transform& parent, Vec2 position = {},
                             Vec2 size = {100, 100}) {
        return MakeRect(name, parent, position, size).gameObject().AddComponent<engine::Image>();
    }

    engine::Button& MakeButton(const std::string& name, engine::Transform& parent,
                               Vec2 position = {}, Vec2 size = {100, 100}) {
        auto& image = MakeImage(name, parent, position, size);
        // The button shares the image's object, so the image can be reached through the returned
        // button's gameObject().
        return image.gameObject().AddComponent<engine::Button>();
    }

    // SetUp makes none, so a test that wants one must ask for it.
    engine::EventSystem& MakeEventSystem() {
        return world().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    }

    // Queues without stepping: several pushes before one Step share a frame, unlike the helpers
    // below, which give each event its own.
    void Push(engine::InputEventKind kind, Vec2 at) {
        engine().input().Push(engine::InputEvent::Pointer(kind, at));
    }
    void Down(Vec2 at) {
        Push(engine::InputEventKind::PointerDown, at);
        Step();
    }
    void Move(Vec2 at) {
        Push(engine::InputEventKind::PointerMove, at);
        Step();
    }
    void Up(Vec2 at) {
        Push(engine::InputEventKind::PointerUp, at);
        Step();
    }
    // Takes two frames, the press in one and the release in the next.
    void Tap(Vec2 at) {
        Down(at);
        Up(at);
    }
    // Down at `from`, moves in `steps` frames to `to`, up there.
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        Down(from);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            Move(from + (to - from) * t);
        }
        Up(to);
    }

    // Pixels of the default view; after SetView with another size this is no longer the middle.
    static Vec2 Centre() { return {960, 540}; }
};

// A mismatch is reported at these lines and the test goes on, so callers that loop add
// SCOPED_TRACE to name the case.
inline void ExpectRect(const engine::RectF& actual, const engine::RectF& expected,
                       float tolerance = 1e-3F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.h, expected.h, tolerance);
}

inline void ExpectVec(Vec2 actual, Vec2 expected, float tolerance = 1e-3F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace ui_test

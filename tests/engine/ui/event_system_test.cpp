/*
 * Plays pointer input against buttons, images and canvases built for each test, and checks which
 * object answers and in what order. The fixture makes an event system and one canvas; a test lays
 * out objects, sends taps, moves or drags, and then reads what was recorded. Clicks on buttons are
 * counted through their listeners, while probes write named events into one journal, so that the
 * order of events across several objects can be compared. Most places are given as offsets from
 * the screen's centre, and of two overlapping siblings the one made later lies on top.
 */
#include <gmock/gmock.h>

#include <functional>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_raycast.h"
#include "ui_fixture.h"

namespace {

using engine::Button;
using engine::Vec2;
using testing::ElementsAre;
using ui_test::Probe;

// The event system made in the set-up is the one in charge for the whole test, which the test that
// adds a second one relies on. The journal belongs to the fixture, so the pointers the probes hold
// to it stay good while a test runs.
class Events : public ui_test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
        canvas_ = &MakeCanvas();
    }
    engine::Transform& root() { return canvas_->transform(); }
    // The image gives the pointer something to hit and the probe beside it handles the events.
    // Entries read as the object's name, a dot and the event, as in "Top.enter", so names must
    // differ within a test.
    Probe& MakeProbe(const std::string& name, engine::Transform& parent, Vec2 at = {},
                     Vec2 size = {100, 100}) {
        auto& image = MakeImage(name, parent, at, size);
        auto& probe = image.gameObject().AddComponent<Probe>();
        probe.journal = &journal_;
        return probe;
    }

    engine::Canvas* canvas_ = nullptr;
    std::vector<std::string> journal_;
};

// The listener keeps a pointer to this counter, so a counter must stay where it is and outlive the
// last click its button can take.
struct Counter {
    int clicks = 0;
    void Attach(Button& b) {
        b.onClick.AddListener([this] { ++clicks; });
    }
};

TEST_F(Events, AClickReachesTheTopmostButtonOnly) {
    // The two overlap: the lower spans -100 to 100 across and the upper -50 to 150. The centre is
    // therefore on both, while 80 to the left is on the lower one alone.
    auto& below = MakeButton("Below", root(), {0, 0}, {200, 200});
    auto& above = MakeButton("Above", root(), {50, 0}, {200, 200});
    Counter b;
    Counter a;
    b.Attach(below);
    a.Attach(above);
    Tap(Centre());
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 0);
    // Where only the lower one is, it takes the click.
    Tap(Centre() + Vec2{-80, 0});
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 1);
    // Nothing under the pointer: nobody.
    Tap({10, 10});
    EXPECT_EQ(a.clicks + b.clicks, 2);
}

// Taps queued faster than frames come, as a script or a quick finger sends them: each tap is
// its own press and release at its own place, so each button takes its own.
TEST_F(Events, TapsQueuedTogetherEachReachTheirOwnButton) {
    auto& left = MakeButton("Left", root(), {-300, 0});
    auto& right = MakeButton("Right", root(), {300, 0});
    Counter l;
    Counter r;
    l.Attach(left);
    r.Attach(right);
    // All six events are queued before the frames below run. If a press were judged by the
    // pointer's last place, not its own, the right button would take both clicks or the left one
    // none.
    for (Vec2 at : {Centre() + Vec2{-300, 0}, Centre() + Vec2{300, 0}}) {
        Push(engine::InputEventKind::PointerMove, at);
        Push(engine::InputEventKind::PointerDown, at);
        Push(engine::InputEventKind::PointerUp, at);
    }
    Step(6);
    EXPECT_EQ(l.clicks, 1);
    EXPECT_EQ(r.clicks, 1);
    EXPECT_FALSE(engine().input().GetPointer());
}

// One way of changing the upper of two stacked buttons, with the clicks expected on both. 0 and 1
// mean that the pointer passes through to the lower button; 0 and 0 mean that the upper one still
// stops it without acting on it.
struct BlockCase {
    const char* what;
    std::function<void(Button& above)> change;
    int aboveClicks;
    int belowClicks;
};

TEST_F(Events, WhatTakesNothing) {
    const BlockCase cases[] = {
        {"as it is", [](Button&) {}, 1, 0},
        {"inactive object", [](Button& b) { b.gameObject().SetActive(false); }, 0, 1},
        {"disabled graphic", [](Button& b) { b.GetComponent<engine::Image>()->SetEnabled(false); },
         0, 1},
        {"not a raycast target",
         [](Button& b) { b.GetComponent<engine::Image>()->raycastTarget = false; }, 0, 1},
        {"group not blocking raycasts",
         [](Button& b) {
             b.gameObject().AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
         },
         0, 1},
        {"disabled button, still in the way", [](Button& b) { b.SetEnabled(false); }, 0, 0},
        {"not interactable, still in the way", [](Button& b) { b.SetInteractable(false); }, 0, 0},
        {"group not interactable",
         [](Button& b) { b.gameObject().AddComponent<engine::CanvasGroup>().interactable = false; },
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& panel = MakeRect("Panel", root(), {}, {1920, 1080});
        // Both buttons have the default place and size, so the upper one covers the lower wholly
        // and only the change can let a click through.
        auto& below = MakeButton("Below", panel);
        auto& above = MakeButton("Above", panel);
        Counter a;
        Counter b;
        a.Attach(above);
        b.Attach(below);
        c.change(above);
        Tap(Centre());
        EXPECT_EQ(a.clicks, c.aboveClicks);
        EXPECT_EQ(b.clicks, c.belowClicks);
        // Takes both buttons along with the panel while the counters still exist; the listeners
        // point at counters that end with this pass of the loop.
        engine::Destroy(panel.gameObject());
        Step();
    }
}

TEST_F(Events, NestedGroupsCombineUnlessOneIgnoresItsParents) {
    auto& outer = MakeRect("Outer", root(), {}, {400, 400});
    // Only the outer group turns interaction off. The button and the inner group are left as they
    // are, so the disabled state checked below can come only from further up.
    outer.gameObject().AddComponent<engine::CanvasGroup>().interactable = false;
    auto& inner = MakeRect("Inner", outer, {}, {400, 400});
    auto& group = inner.gameObject().AddComponent<engine::CanvasGroup>();
    group.alpha = 0.5F;
    auto& button = MakeButton("Button", inner);
    Counter c;
    c.Attach(button);
    Tap(Centre());
    EXPECT_EQ(c.clicks, 0);
    EXPECT_EQ(button.currentState(), engine::Selectable::State::Disabled);
    // From here the outer group no longer counts for the button: it takes the click although the
    // outer group is still not interactable.
    group.ignoreParentGroups = true;
    Tap(Centre());
    EXPECT_EQ(c.clicks, 1);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::On(button.gameObject()).alpha, 0.5F);
}

TEST_F(Events, EventsBubbleToTheFirstObjectWithAHandler) {
    auto& top = MakeProbe("Top", root(), {}, {300, 300});
    auto& middle = MakeImage("Middle", top.transform(), {}, {200, 200});
    auto& skipped = middle.gameObject().AddComponent<Probe>();
    skipped.journal = &journal_;
    skipped.SetEnabled(false);  // a disabled handler is passed over
    // The leaf is what the pointer hits, but it has no handler. The search goes up past the
    // disabled probe on its parent and ends at the top object, which gets the whole run of events.
    MakeImage("Leaf", middle.transform(), {}, {100, 100});
    Tap(Centre());
    EXPECT_THAT(journal_, ElementsAre("Top.enter", "Top.down", "Top.up", "Top.click"));

    // A button's label passes the click to the button.
    auto& button = MakeButton("Button", root(), {500, 0}, {200, 80});
    MakeImage("Label", button.transform(), {}, {180, 60});
    Counter c;
    c.Attach(button);
    Tap(Centre() + Vec2{500, 0});
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(Events, HoverEntersAndExitsAsThePointerMoves) {
    auto& a = MakeProbe("A", root(), {-200, 0});
    auto& child = MakeProbe("AChild", a.transform(), {}, {50, 50});
    MakeProbe("B", root(), {200, 0});
    (void)child;
    // The child reaches 25 from its parent's centre, so a point 40 above it is on the parent
    // alone. Moving on to the child adds an enter for it but no exit for the parent, as the
    // pointer is still within the parent's branch. On leaving, the child exits before its parent.
    Move(Centre() + Vec2{-200, 40});
    Move(Centre() + Vec2{-200, 0});
    Move(Centre() + Vec2{200, 0});
    Move({5, 5});
    EXPECT_THAT(journal_, ElementsAre("A.enter", "AChild.enter", "AChild.exit", "A.exit", "B.enter",
                                      "B.exit"));
}

TEST_F(Events, ADragIsNotAClick) {
    MakeProbe("Source", root(), {-200, 0}, {200, 200});
    MakeProbe("Target", root(), {200, 0}, {200, 200});
    Vec2 source = Centre() + Vec2{-200, 0};
    // A small slip under the threshold is still a click.
    Drag(source, source + Vec2{6, 0}, 2);
    EXPECT_THAT(journal_, ElementsAre("Source.enter", "Source.down", "Source.up", "Source.click"));
    journal_.clear();
    // 80 px a frame: out of the source on the second move, over the target on the fourth.
    Drag(source, Centre() + Vec2{200, 0}, 5);
    // Across, the pointer stops at -120, -40, 40, 120 and 200, with the source ending at -100 and
    // the target starting at 100. Drag events go on to the source after the pointer has left it,
    // and so does the release. The drop comes before the end of the drag, and no click follows.
    // There is no enter at the start because the pointer was still over the source from the first
    // drag.
    EXPECT_THAT(journal_,
                ElementsAre("Source.down", "Source.beginDrag", "Source.drag", "Source.exit",
                            "Source.drag", "Source.drag", "Target.enter", "Source.drag",
                            "Source.drag", "Source.up", "Target.drop", "Source.endDrag"));
}

TEST_F(Events, ADragInsideAScrollViewCancelsTheButtonsClick) {
    auto& view = MakeImage("View", root(), {}, {600, 400});
    auto& content = MakeRect("Content", view.transform(), {}, {1200, 400});
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    // The content is 600 wider than the view, which leaves room for a move of 80. Without inertia
    // it stops where the pointer lets go, so its position can be checked exactly.
    scroll.content = &content;
    scroll.vertical = false;
    scroll.inertia = false;
    auto& button = MakeButton("Cell", content, {}, {200, 200});
    Counter c;
    c.Attach(button);
    Down(Centre());
    EXPECT_TRUE(button.isPointerDown());
    for (int i = 1; i <= 4; ++i) {
        Move(Centre() - Vec2{20.0F * static_cast<float>(i), 0});
    }
    EXPECT_FALSE(button.isPointerDown());  // let go when the drag began
    Up(Centre() - Vec2{80, 0});
    EXPECT_EQ(c.clicks, 0);
    EXPECT_NEAR(content.anchoredPosition().x, -80, 1e-3);
    // The cell has moved with the content, so its centre is worked out afresh. A cancelled press
    // must not keep the button from taking the next one.
    Tap(engine::ScreenCenterOf(*button.GetComponent<engine::Image>()->rectTransform()));
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(Events, EveryTriggerEntryOfTheKindIsCalled) {
    auto& image = MakeImage("Trigger", root());
    auto& trigger = image.gameObject().AddComponent<engine::EventTrigger>();
    std::vector<std::string> calls;
    trigger.AddEntry(engine::EventTriggerType::PointerClick,
                     [&](engine::PointerEventData&) { calls.push_back("first"); });
    trigger.AddEntry(engine::EventTriggerType::PointerClick,
                     [&](engine::PointerEventData&) { calls.push_back("second"); });
    // The press comes before the click, so this entry is called first though it was added last.
    // 960 is half of the 1920 the screen is wide.
    trigger.AddEntry(engine::EventTriggerType::PointerDown, [&](engine::PointerEventData& d) {
        calls.push_back("down at " + std::to_string(static_cast<int>(d.position.x)));
    });
    EXPECT_EQ(trigger.triggers().size(), 3U);
    Tap(Centre());
    EXPECT_THAT(calls, ElementsAre("down at 960", "first", "second"));
}

TEST_F(Events, ATriggerTakesOnlyTheKindsItListensFor) {
    // A cell that listens for clicks inside a scroll view: drags still scroll the view.
    auto& view = MakeImage("View", root(), {}, {400, 400});
    auto& content = MakeRect("Content", view.transform(), {}, {800, 400});
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll.content = &content;
    scroll.vertical = false;
    scroll.inertia = false;
    auto& cell = MakeImage("Cell", content);
    int clicks = 0;
    // With an entry for clicks alone, the trigger must let the drag go up to the scroll view. If
    // it took every kind of event, the content would stay at 0.
    cell.gameObject().AddComponent<engine::EventTrigger>().AddEntry(
        engine::EventTriggerType::PointerClick, [&](engine::PointerEventData&) { ++clicks; });
    Drag(Centre(), Centre() + Vec2{40, 0}, 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content.anchoredPosition().x, 40, 1e-3);
    Tap(Centre() + Vec2{40, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, AHigherSortingOrderIsOnTop) {
    auto& front = MakeCanvas("Front", 10);
    auto& back = MakeCanvas("Back", 0);  // enabled later, but ordered below
    Counter f;
    Counter b;
    f.Attach(MakeButton("FrontButton", front.transform()));
    b.Attach(MakeButton("BackButton", back.transform()));
    Tap(Centre());
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(b.clicks, 0);
    // Puts the front canvas at -1, under the other at 0, so the same tap now goes to the back
    // button.
    front.SetSortingOrder(-1);
    Tap(Centre());
    EXPECT_EQ(b.clicks, 1);
    // Same order: the one enabled later draws, and so takes the pointer, on top.
    front.SetSortingOrder(0);
    front.SetEnabled(false);
    front.SetEnabled(true);
    Tap(Centre());
    EXPECT_EQ(f.clicks, 2);
}

TEST_F(Events, AMaskHidesItsChildrenFromThePointerOutsideIt) {
    auto& mask = MakeRect("Mask", root(), {}, {200, 200});
    mask.gameObject().AddComponent<engine::Mask>();
    // The button spans -400 to 400 but the mask only -100 to 100. A tap at 300 is on the button
    // and outside the mask; one at 50 is inside both.
    auto& wide = MakeButton("Wide", mask, {}, {800, 100});
    Counter c;
    c.Attach(wide);
    Tap(Centre() + Vec2{300, 0});
    EXPECT_EQ(c.clicks, 0);
    EXPECT_FALSE(engine::RaycastUi(engine(), Centre() + Vec2{300, 0}).object);
    Tap(Centre() + Vec2{50, 0});
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(Events, PointerOverUiAndScroll) {
    MakeProbe("Panel", root(), {}, {400, 400});
    Move({10, 10});
    EXPECT_FALSE(engine::IsPointerOverUI(engine()));
    Move(Centre());
    EXPECT_TRUE(engine::IsPointerOverUI(engine()));
    EXPECT_TRUE(engine::EventSystem::current()->IsPointerOverGameObject());
    // The wheel event carries no place of its own, so it goes to what lies under the pointer, left
    // over the panel by the last move.
    engine().input().Push(engine::InputEvent::Wheel({0, 1}));
    Step();
    EXPECT_EQ(journal_.back(), "Panel.scroll");
}

TEST_F(Events, PressSelectsAndASecondEventSystemStaysIdle) {
    auto& second = world().CreateObject("Second").AddComponent<engine::EventSystem>();
    EXPECT_TRUE(log().Contains("second EventSystem"));
    auto& button = MakeButton("Button", root());
    Counter c;
    c.Attach(button);
    Tap(Centre());
    EXPECT_EQ(c.clicks, 1);  // once, not once per event system
    auto* current = engine::EventSystem::current();
    ASSERT_NE(current, &second);
    EXPECT_EQ(current->currentSelectedGameObject(), &button.gameObject());
    // A press on empty ground clears the selection.
    Tap({5, 5});
    EXPECT_EQ(current->currentSelectedGameObject(), nullptr);
}

}  // namespace

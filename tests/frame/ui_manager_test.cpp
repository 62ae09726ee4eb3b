/*
 * Takes panels through UIManager from template to shown, registered, hidden and destroyed, and
 * checks the canvas layers, back key and event triggers beside them. ProbePanel records the calls
 * it gets and opens protected members to the tests; kProbe is the template it is built from.
 * Panels registers the component types and writes the templates first. Showing completes in later
 * frames, so tests step before they look a panel up, while hiding takes it out of the registry at
 * once and out of the world with the next step.
 */
#include <gmock/gmock.h>

#include "engine/core/component_registry.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "frame/ui_manager.h"
#include "frame_fixture.h"

namespace {

using testing::ElementsAre;

// Records what the manager does to it, and what the registry said while it was shown.
class ProbePanel : public BasePanel {
  public:
    // Asks the registry about this panel from inside the show, the one moment at which the order
    // of showing and registering can be seen.
    void ShowMe() override {
        ++shows;
        registeredDuringShow = UIManager::Instance().GetPanel<ProbePanel>(name()) != nullptr;
        countDuringShow = UIManager::Instance().PanelCount();
        // A tween the panel owns; hiding must stop it without completing it.
        tweenList.push_back(
            engine::DoLocalMoveX(transform(), 500, 10).OnComplete(engine::Action([this] {
                ++tweenCompletions;
            })));
    }
    void HideMe() override {
        ++hides;
        BasePanel::HideMe();
    }
    using BasePanel::controlDic;
    using BasePanel::GetControl;
    using BasePanel::tweenList;

    int shows = 0;
    int hides = 0;
    int tweenCompletions = 0;
    // Starting values that a correct show cannot leave: it must turn them into false and 0, so a
    // show that never ran fails the test too.
    bool registeredDuringShow = true;
    std::size_t countDuringShow = 99;
    std::vector<std::string> events;

  protected:
    // Controls are told apart by object name alone, so the recorded text holds the name and, for a
    // toggle, its new value.
    void OnClick(const std::string& btnName) override { events.push_back("click " + btnName); }
    void OnValueChanged(const std::string& toggleName, bool value) override {
        events.push_back(toggleName + (value ? " on" : " off"));
    }
};

// Has no behaviour; it is a second panel type for asking the registry for a known name with the
// wrong type.
class OtherPanel : public BasePanel {};

// Each child serves one lookup rule. Play lists its Image before its Button, the reverse of the
// order expected in the index. Label occurs twice, and the one nested in Play comes first in the
// hierarchy. Music starts on, so switching it off is a change. Hidden has an active flag of its
// own but sits under the inactive Folded. The root's anchors from 0 to 1 stretch it over its
// parent.
constexpr const char* kProbe = R"({
  "name": "ProbePanel",
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "ProbePanel"}],
  "children": [
    {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "first"}]}]},
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "second"}]},
    {"name": "Music", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle", "isOn": true}]},
    {"name": "Folded", "active": false,
     "children": [{"name": "Hidden", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}
  ]
})";

class Panels : public frame_test::FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The templates name these types, so they are registered before a test can load one.
        engine().components().Register<ProbePanel>();
        engine().components().Register<OtherPanel>();
        Asset("Resources/UI/ProbePanel.json", kProbe);
        Asset("Resources/UI/Plain.json",
              R"({"name": "Plain", "components": [{"type": "RectTransform"}]})");
    }
    UIManager& ui() { return UIManager::Instance(); }

    // Shows a panel and waits for it; null means that it was not registered within three steps.
    // The type is ProbePanel whatever the name, so several templates can share it.
    ProbePanel* Show(const std::string& name = "ProbePanel", E_UI_Layer layer = E_UI_Layer::Mid) {
        ui().ShowPanel<ProbePanel>(name, layer);
        Step(3);
        return ui().GetPanel<ProbePanel>(name);
    }
};

TEST_F(Panels, TheCanvasHasFourLayersWithSystemDrawnLast) {
    ASSERT_TRUE(ui().canvas);
    std::vector<std::string> names;
    for (engine::Transform* child : ui().canvas->children()) {
        names.push_back(child->gameObject().name());
    }
    // The order of the children is the drawing order, so a panel on System covers those on the
    // other layers.
    EXPECT_THAT(names, ElementsAre("Bot", "Mid", "Top", "System"));
    EXPECT_EQ(ui().GetLayerFather(E_UI_Layer::System), ui().canvas->Find("System"));
    // 7 is outside the four layers, and the answer must be null, not some default layer.
    EXPECT_EQ(ui().GetLayerFather(static_cast<E_UI_Layer>(7)), nullptr);
    // Both survive a scene change, and the event system came with them.
    engine().scenes().LoadScene("B");
    Step();
    EXPECT_TRUE(ui().canvas);
    EXPECT_NE(world().Find("EventSystem"), nullptr);
}

TEST_F(Panels, APanelIsRegisteredOnlyAfterItsShowAndCallback) {
    bool registeredInCallback = true;
    ProbePanel* delivered = nullptr;
    // The expected order is ShowMe, then this callback, then registration. Code in either of the
    // first two therefore cannot find the panel through GetPanel and has to use the pointer it
    // holds.
    ui().ShowPanel<ProbePanel>("ProbePanel", E_UI_Layer::Top, [&](ProbePanel* panel) {
        delivered = panel;
        registeredInCallback = ui().GetPanel<ProbePanel>("ProbePanel") != nullptr;
    });
    EXPECT_TRUE(log().Contains("showpanel:   ProbePanel"));
    EXPECT_EQ(delivered, nullptr) << "never inside the call";
    Step(3);
    ASSERT_NE(delivered, nullptr);
    EXPECT_FALSE(registeredInCallback);
    EXPECT_FALSE(delivered->registeredDuringShow);
    EXPECT_EQ(delivered->countDuringShow, 0U);
    EXPECT_EQ(ui().GetPanel<ProbePanel>("ProbePanel"), delivered);
    // The name is registered but the type differs: the lookup gives null and not a wrongly cast
    // pointer.
    EXPECT_EQ(ui().GetPanel<OtherPanel>("ProbePanel"), nullptr);
    EXPECT_EQ(ui().PanelCount(), 1U);
    // Placed on its layer, filling it.
    EXPECT_EQ(delivered->transform().parent(), ui().GetLayerFather(E_UI_Layer::Top));
    engine::RectTransform* rect = delivered->rectTransform();
    ASSERT_NE(rect, nullptr);
    auto* layer = dynamic_cast<engine::RectTransform*>(delivered->transform().parent());
    ASSERT_NE(layer, nullptr);
    // Equal sizes show that the stretch from the template's anchors still holds under the layer.
    EXPECT_FLOAT_EQ(rect->rect().w, layer->rect().w);
    EXPECT_FLOAT_EQ(rect->rect().h, layer->rect().h);
}

TEST_F(Panels, ShowingARegisteredOrLoadingPanelAgainOnlyLogs) {
    int callbacks = 0;
    auto count = [&](ProbePanel*) { ++callbacks; };
    // Three calls meet three states: not known, loading, registered. The callbacks of the second
    // and third are dropped, not queued, which is why the count ends at 1.
    ui().ShowPanel<ProbePanel>("ProbePanel", E_UI_Layer::Mid, count);
    ui().ShowPanel<ProbePanel>("ProbePanel", E_UI_Layer::Mid, count);  // still loading
    EXPECT_TRUE(log().Contains("still loading"));
    Step(3);
    ProbePanel* panel = ui().GetPanel<ProbePanel>("ProbePanel");
    ASSERT_NE(panel, nullptr);
    // Emptied so that the single line counted below can only come from the third call.
    log().Clear();
    ui().ShowPanel<ProbePanel>("ProbePanel", E_UI_Layer::Mid, count);
    Step(3);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(panel->shows, 1);
    EXPECT_EQ(ui().PanelCount(), 1U);
    ASSERT_EQ(log().Lines().size(), 1U);
    EXPECT_TRUE(log().Contains("showpanel:   ProbePanel"));
}

TEST_F(Panels, HidingDestroysAndShowingAgainMakesAFreshCopy) {
    ProbePanel* first = Show();
    ASSERT_NE(first, nullptr);
    // Taken now, because the first panel no longer exists when the two are compared.
    engine::ObjectId firstId = first->Id();
    ui().HidePanel("ProbePanel");
    // Read before the next step, while the hidden panel can still be reached through its pointer.
    EXPECT_EQ(first->hides, 1);
    EXPECT_EQ(ui().PanelCount(), 0U);
    EXPECT_EQ(ui().GetPanel<ProbePanel>("ProbePanel"), nullptr);
    Step();
    EXPECT_EQ(world().Find("ProbePanel"), nullptr);
    ui().HidePanel("ProbePanel");  // not registered: nothing
    ProbePanel* second = Show();
    ASSERT_NE(second, nullptr);
    // Ids are compared, not addresses, since a new object may be placed where the old one was.
    EXPECT_NE(second->Id(), firstId);
    EXPECT_EQ(second->shows, 1);
    EXPECT_NE(second->GetControl<engine::Button>("Play"), nullptr);
}

TEST_F(Panels, ControlsAreFoundByObjectNameInKindOrder) {
    ProbePanel* panel = Show();
    ASSERT_NE(panel, nullptr);
    // A button and an image on one object: the button comes first, either is found.
    ASSERT_EQ(panel->controlDic.at("Play").size(), 2U);
    // Index 0 is the button although the template lists the image first: the kind decides the
    // order, not the component list.
    EXPECT_NE(dynamic_cast<engine::Button*>(panel->controlDic.at("Play")[0].get()), nullptr);
    EXPECT_NE(panel->GetControl<engine::Image>("Play"), nullptr);
    // Two labels share a name: the first in hierarchy order.
    ASSERT_NE(panel->GetControl<engine::Text>("Label"), nullptr);
    EXPECT_EQ(panel->GetControl<engine::Text>("Label")->text(), "first");
    // Under an inactive object at creation: not indexed.
    EXPECT_EQ(panel->GetControl<engine::Button>("Hidden"), nullptr);
    // There is no entry at all for the name, not merely an empty list.
    EXPECT_EQ(panel->controlDic.count("Hidden"), 0U);
    // Two ways to miss: here the name is known but has no such kind, and on the next line the name
    // itself is unknown. Both give null.
    EXPECT_EQ(panel->GetControl<engine::Toggle>("Play"), nullptr);
    EXPECT_EQ(panel->GetControl<engine::Button>("Nothing"), nullptr);
    // Buttons report clicks and toggles their values by name.
    panel->GetControl<engine::Button>("Play")->onClick.Invoke();
    panel->GetControl<engine::Toggle>("Music")->SetIsOn(false);
    EXPECT_THAT(panel->events, ElementsAre("click Play", "Music off"));
}

TEST_F(Panels, HidingStopsThePanelsTweensWithoutCompletingThem) {
    ProbePanel* panel = Show();
    ASSERT_NE(panel, nullptr);
    // A copy of the handle, because hiding empties the list and the tween's state is still needed
    // afterwards.
    engine::Tween tween = panel->tweenList.at(0);
    // Half a second of a 10 s tween: it has visibly moved but is far from its end, so only hiding
    // can be what stops it.
    StepSeconds(0.5);
    float moved = panel->transform().localPosition().x;
    EXPECT_GT(moved, 0);
    ui().HidePanel("ProbePanel");
    EXPECT_TRUE(panel->tweenList.empty());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(panel->tweenCompletions, 0);
}

TEST_F(Panels, HideAllHidesEachOnceAndEmptiesTheRegistry) {
    ui().HideAllPanel();  // nothing registered: nothing happens
    EXPECT_EQ(ui().PanelCount(), 0U);
    ProbePanel* a = Show("ProbePanel");
    // The same content under a second name gives two panels of one type, which the registry must
    // keep apart by name.
    Asset("Resources/UI/SecondPanel.json", std::string(kProbe));
    ProbePanel* b = Show("SecondPanel", E_UI_Layer::Bot);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ui().PanelCount(), 2U);
    ui().HideAllPanel();
    EXPECT_EQ(a->hides, 1);
    EXPECT_EQ(b->hides, 1);
    EXPECT_EQ(ui().PanelCount(), 0U);
    Step();
    EXPECT_EQ(world().Find("ProbePanel"), nullptr);
}

TEST_F(Panels, MissingTemplatesOrComponentsRegisterNothing) {
    // Two different failures: Absent has no template file, while Plain loads but carries no panel
    // component, so its copy has to be removed again.
    ui().ShowPanel<ProbePanel>("Absent");
    ui().ShowPanel<ProbePanel>("Plain");
    Step(3);
    EXPECT_EQ(ui().PanelCount(), 0U);
    EXPECT_TRUE(log().Contains("panel Absent: no template \"UI/Absent\""));
    EXPECT_TRUE(log().Contains("panel Plain: the template has no ProbePanel component"));
    EXPECT_EQ(world().Find("Plain"), nullptr) << "the useless copy goes";
    // Nothing is left half-loading: once the template exists, the name shows.
    Asset("Resources/UI/Absent.json", kProbe);
    EXPECT_NE(Show("Absent"), nullptr);
}

TEST_F(Panels, ABackKeyCallsEveryListenerInOrderAndLogsOnce) {
    // A pushed event takes effect only when a frame runs, so each press includes its own step.
    auto back = [&] {
        engine().input().Push(engine::InputEvent::Key(engine::InputEventKind::BackKey));
        Step();
    };
    back();
    EXPECT_FALSE(log().Contains("退出键按下")) << "no listener, no line";
    std::vector<std::string> calls;
    engine::Action first([&] { calls.push_back("first"); });
    engine::Action second([&] { calls.push_back("second"); });
    // The list becomes first, second, first, and the removal takes the last entry, leaving first,
    // second. Removing the earliest would give second, first, and removing every match would leave
    // second alone.
    ui().AddEscapeEventListener(first);
    ui().AddEscapeEventListener(second);
    ui().AddEscapeEventListener(first);
    ui().RemoveEscapeEventListener(first);  // the latest registration
    back();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    auto lines = log().Lines();
    // One press with two listeners must log one line, so the line belongs to the press and not to
    // each call.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& l) { return l.text == "退出键按下"; }),
              1);
}

TEST_F(Panels, CustomListenersAddOneTriggerEntryEach) {
    ProbePanel* panel = Show();
    ASSERT_NE(panel, nullptr);
    auto* play = panel->GetControl<engine::Image>("Play");
    int downs = 0;
    // The template gives Play no EventTrigger, so adding a listener has to create one. The second
    // call for the same event type adds another entry to it and does not replace the first.
    UIManager::AddCustomEventListener(*play, engine::EventTriggerType::PointerDown,
                                      [&](engine::PointerEventData&) { ++downs; });
    UIManager::AddCustomEventListener(*play, engine::EventTriggerType::PointerDown,
                                      [&](engine::PointerEventData&) { ++downs; });
    auto* trigger = play->gameObject().GetComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->triggers().size(), 2U);
    engine::PointerEventData data;
    // Called directly, with no pointer or hit test involved, so the count depends on the entries
    // alone.
    trigger->OnPointerDown(data);
    EXPECT_EQ(downs, 2);
}

}  // namespace

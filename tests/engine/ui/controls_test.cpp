/*
 * Plays pointer, wheel and keyboard input into toggles, sliders, input fields and scroll views,
 * and checks both their state and the calls their listeners receive. The base fixture sets up an
 * event system and a canvas, and the input field and scroll fixtures build their control on top of
 * that. Input is pushed to the engine and takes effect when a frame runs. Positions are worked out
 * for a 1920 by 1080 screen with its centre at 960, 540.
 */
#include <gmock/gmock.h>

#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;
using testing::ElementsAre;
using ui_test::ExpectVec;

class Controls : public ui_test::UiTest {
  protected:
    // Later fixtures call this first, because root() needs the canvas made here.
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
        canvas_ = &MakeCanvas();
    }
    engine::Transform& root() { return canvas_->transform(); }

    engine::Toggle& MakeToggle(const std::string& name, Vec2 at) {
        auto& image = MakeImage(name, root(), at);
        auto& toggle = image.gameObject().AddComponent<engine::Toggle>();
        toggle.graphic = &MakeImage(name + "Mark", image.transform(), {}, {50, 50});
        // Puts the toggle in a known off state with its mark hidden, before a test attaches its
        // listener.
        toggle.SetIsOnWithoutNotify(false);
        return toggle;
    }

    engine::Canvas* canvas_ = nullptr;
};

TEST_F(Controls, AToggleFlipsOnClickAndShowsItsMarkWhileOn) {
    auto& toggle = MakeToggle("Sound", {});
    std::vector<bool> values;
    toggle.onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    EXPECT_EQ(toggle.graphic->rendererAlpha(), 0);
    Tap(Centre());
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(toggle.graphic->rendererAlpha(), 1);
    Tap(Centre());
    EXPECT_FALSE(toggle.isOn());
    // The mark follows the new state, but the listener is not called: the list at the end holds
    // only the two taps.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(toggle.graphic->rendererAlpha(), 1);
    toggle.SetIsOn(true);  // no change, no call
    EXPECT_THAT(values, ElementsAre(true, false));
}

TEST_F(Controls, AToggleGroupKeepsOneOn) {
    auto& group = root().gameObject().AddComponent<engine::ToggleGroup>();
    auto& a = MakeToggle("A", {-200, 0});
    auto& b = MakeToggle("B", {200, 0});
    a.SetGroup(&group);
    b.SetGroup(&group);
    std::vector<std::string> calls;
    a.onValueChanged.AddListener(
        [&](bool on) { calls.push_back(std::string("A ") + (on ? "on" : "off")); });
    b.onValueChanged.AddListener(
        [&](bool on) { calls.push_back(std::string("B ") + (on ? "on" : "off")); });
    Tap(Centre() + Vec2{-200, 0});
    Tap(Centre() + Vec2{200, 0});
    Tap(Centre() + Vec2{200, 0});  // the one that is on stays on
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(b.isOn());
    EXPECT_EQ(group.ActiveToggle(), &b);
    // Tapping B reports A going off before B coming on, and the third tap reports nothing.
    EXPECT_THAT(calls, ElementsAre("A on", "A off", "B on"));
    // With this set, the toggle that is on may be tapped off, leaving the group with none.
    group.allowSwitchOff = true;
    Tap(Centre() + Vec2{200, 0});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(Controls, ASliderFollowsThePointerAndShowsItsValue) {
    // 400 wide and centred, the track runs from x 760 to 1160, so each unit of the value range
    // below is 40 pixels.
    auto& slider =
        MakeRect("Slider", root(), {}, {400, 40}).gameObject().AddComponent<engine::Slider>();
    // The track takes the taps between the fill and the handle.
    MakeImage("Background", slider.transform()).rectTransform()->Stretch();
    auto& fillArea = MakeRect("FillArea", slider.transform());
    fillArea.Stretch();
    auto& fill = MakeImage("Fill", fillArea);
    fill.rectTransform()->Stretch();
    auto& handleArea = MakeRect("HandleArea", slider.transform());
    handleArea.Stretch();
    auto& handle = MakeImage("Handle", handleArea, {}, {20, 0});
    slider.fillRect = fill.rectTransform();
    slider.handleRect = handle.rectTransform();
    slider.minValue = 0;
    slider.maxValue = 10;
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });

    // 25 is above the maximum, so both the value and the reported change are 10.
    slider.SetValue(25);  // clamped
    EXPECT_FLOAT_EQ(slider.value(), 10);
    slider.SetValueWithoutNotify(2.5F);
    // 2.5 of 10 is a quarter: the fill's right anchor sits at 0.25 and the handle 0.25 * 400 = 100
    // pixels along the track.
    ExpectVec(fill.rectTransform()->anchorMax(), {0.25F, 1});
    ExpectVec(engine::ScreenCenterOf(*handle.rectTransform()), {760 + 100, 540});

    // A press sets the value where it lands; a drag carries it along, from the first move.
    Down({760 + 300, 540});
    // 300 of 400 pixels along is 0.75 of the range, which is 7.5.
    EXPECT_FLOAT_EQ(slider.value(), 7.5F);
    // Two pixels already count: 302 / 400 * 10 = 7.55, the third entry in the list below.
    Move({760 + 302, 540});
    Move({760 + 40, 540});
    EXPECT_FLOAT_EQ(slider.value(), 1);
    Move({100, 540});  // past the end
    Up({100, 540});
    // The pointer is left of the track, so the value stops at the minimum.
    EXPECT_FLOAT_EQ(slider.value(), 0);
    slider.wholeNumbers = true;
    // 3.4 becomes 3 with whole numbers on, and the listener gets the rounded value.
    slider.SetValue(3.4F);
    EXPECT_FLOAT_EQ(slider.value(), 3);
    // 2.5 is missing because it was set without notice. 0 appears once although the move and the
    // release both landed past the end.
    EXPECT_THAT(values, ElementsAre(10, 7.5F, 7.55F, 1, 0, 3));
}

class InputFieldTest : public Controls {
  protected:
    // The field shows its text in the label and the hint while it is empty. Every change and
    // finished edit goes into a list in the order it is reported.
    void SetUp() override {
        Controls::SetUp();
        auto& box = MakeImage("Field", root(), {}, {400, 60});
        field_ = &box.gameObject().AddComponent<engine::InputField>();
        label_ = &MakeRect("Text", box.transform(), {}, {380, 50})
                      .gameObject()
                      .AddComponent<engine::Text>();
        hint_ = &MakeRect("Placeholder", box.transform(), {}, {380, 50})
                     .gameObject()
                     .AddComponent<engine::Text>();
        field_->textComponent = label_;
        field_->placeholder = hint_;
        field_->onValueChanged.AddListener([this](std::string s) { changes_.push_back(s); });
        field_->onEndEdit.AddListener([this](std::string s) { ends_.push_back(s); });
    }
    // A field still editing ends its edit when the engine stops; the lists must outlive that.
    void TearDown() override { Shutdown(); }
    // The whole text goes in as one event, so a word typed this way is reported as one change and
    // not letter by letter.
    void Type(const std::string& text) {
        engine().input().Push(engine::InputEvent::Typed(text));
        Step();
    }
    void Key(engine::InputEventKind kind) {
        engine().input().Push(engine::InputEvent::Key(kind));
        Step();
    }

    engine::InputField* field_ = nullptr;
    engine::Text* label_ = nullptr;
    engine::Text* hint_ = nullptr;
    std::vector<std::string> changes_;
    std::vector<std::string> ends_;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEnterEndsIt) {
    // Nothing has the focus yet, so this text is dropped and the hint stays visible.
    Type("ignored");
    EXPECT_EQ(field_->text(), "");
    EXPECT_TRUE(hint_->enabled());
    Tap(Centre());
    EXPECT_TRUE(field_->isFocused());
    Type("héllo");
    Key(engine::InputEventKind::Backspace);
    EXPECT_EQ(field_->text(), "héll");
    EXPECT_EQ(label_->text(), "héll");
    EXPECT_FALSE(hint_->enabled());
    Key(engine::InputEventKind::Submit);
    EXPECT_FALSE(field_->isFocused());
    // Submit gave up the focus, so this text reaches neither the field nor the lists.
    Type("more");
    EXPECT_THAT(changes_, ElementsAre("héllo", "héll"));
    EXPECT_THAT(ends_, ElementsAre("héll"));
}

TEST_F(InputFieldTest, APressElsewhereEndsEditing) {
    Tap(Centre());
    Type("ab");
    // Far outside the 400 by 60 field at the centre of the screen, so the press takes the focus
    // away and the edit is reported as ended.
    Tap({10, 10});
    EXPECT_FALSE(field_->isFocused());
    EXPECT_THAT(ends_, ElementsAre("ab"));
}

struct FilterCase {
    engine::InputContentType type;
    // 0 means no limit.
    int limit;
    const char* typed;
    const char* kept;
};

TEST_F(InputFieldTest, ContentTypeAndLimitFilterWhatIsTyped) {
    // The limit counts characters, not bytes: 2 keeps two Japanese characters of three bytes each.
    // For numbers, a minus is kept only at the front, an integer drops the point, and a decimal
    // keeps its first point only. Sign and point use up the limit as well, so 4 leaves "-0.1" of
    // "-0.125".
    const FilterCase cases[] = {
        {engine::InputContentType::Standard, 0, "a b,c", "a b,c"},
        {engine::InputContentType::Standard, 3, "abcdef", "abc"},
        {engine::InputContentType::Standard, 2, "日本語", "日本"},
        {engine::InputContentType::IntegerNumber, 0, "-12a3.4-", "-1234"},
        {engine::InputContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {engine::InputContentType::DecimalNumber, 4, "-0.125", "-0.1"},
    };
    // One tap is enough for all cases, since changing the type, limit or text leaves the field
    // focused.
    Tap(Centre());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field_->contentType = c.type;
        field_->characterLimit = c.limit;
        // Empties the field so that the previous case's text does not use up this one's limit.
        field_->SetTextWithoutNotify("");
        Type(c.typed);
        EXPECT_EQ(field_->text(), c.kept);
        // Text set from code goes through the same filter as typed text.
        field_->SetText(c.typed);
        EXPECT_EQ(field_->text(), c.kept);
    }
}

class ScrollTest : public Controls {
  protected:
    void SetUp() override {
        Controls::SetUp();
        auto& view = MakeImage("View", root(), {}, {400, 300});
        scroll_ = &view.gameObject().AddComponent<engine::ScrollRect>();
        // Content 1000 wide, its left edge at the view's left edge.
        content_ = &MakeRect("Content", view.transform(), {}, {1000, 300});
        content_->SetAnchorMin({0, 0.5F});
        content_->SetAnchorMax({0, 0.5F});
        content_->SetPivot({0, 0.5F});
        content_->SetAnchoredPosition({0, 0});
        scroll_->content = content_;
        // Only sideways movement is left. The content is 600 wider than the view, so its position
        // runs from 0 at the left edge to -600 at the right.
        scroll_->vertical = false;
        scroll_->onValueChanged.AddListener([this](Vec2 v) { values_.push_back(v); });
        Step();
    }
    float x() const { return content_->anchoredPosition().x; }

    engine::ScrollRect* scroll_ = nullptr;
    engine::RectTransform* content_ = nullptr;
    std::vector<Vec2> values_;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndReportsThePosition) {
    scroll_->inertia = false;
    // A drag of 300 is half of the 600 that can be scrolled, hence a normalized position of 0.5.
    Drag(Centre(), Centre() - Vec2{300, 0}, 6);
    EXPECT_NEAR(x(), -300, 1e-3);
    EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 0.5F, 1e-4);
    // Must stop the test when it fails, since back() on an empty vector is undefined.
    ASSERT_FALSE(values_.empty());
    EXPECT_NEAR(values_.back().x, 0.5F, 1e-4);
    scroll_->SetHorizontalNormalizedPosition(1);
    // A normalized 1 is the far end, -600, and 0 brings the content back to its start.
    EXPECT_NEAR(x(), -600, 1e-3);
    scroll_->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(x(), 0, 1e-3);
}

TEST_F(ScrollTest, ClampedStopsAtTheEdges) {
    scroll_->movementType = engine::MovementType::Clamped;
    scroll_->inertia = false;
    // The content is already at its left edge, so pulling it right must not move it.
    Drag(Centre(), Centre() + Vec2{150, 0}, 3);
    EXPECT_NEAR(x(), 0, 1e-3);
    // 900 is more than the 600 there is, so the content stops at -600.
    Drag(Centre(), Centre() - Vec2{900, 0}, 6);
    EXPECT_NEAR(x(), -600, 1e-3);
}

TEST_F(ScrollTest, ElasticPullsBackAfterRelease) {
    // With inertia off, the movement after the release comes from the pull back alone.
    scroll_->inertia = false;
    Drag(Centre(), Centre() + Vec2{200, 0}, 4);
    float pulled = x();
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 200);  // resists being pulled past the edge
    StepSeconds(1);
    EXPECT_NEAR(x(), 0, 0.5);
}

TEST_F(ScrollTest, InertiaGlidesOnAndSlowsDown) {
    // Inertia is left on here, so the content keeps moving to the left after the pointer is
    // released.
    Drag(Centre(), Centre() - Vec2{200, 0}, 4);
    float released = x();
    Step();
    float after1 = x();
    Step();
    float after2 = x();
    EXPECT_LT(after1, released);
    EXPECT_LT(after2, after1);
    // Compares the distance covered in two successive frames, with a small allowance for rounding.
    EXPECT_LT(after1 - after2, released - after1 + 1e-3F);  // slowing
    StepSeconds(3);
    float settled = x();
    Step();
    // After three seconds the glide must have stopped completely: one more frame changes nothing.
    EXPECT_FLOAT_EQ(x(), settled);
    // The glide may not carry the content more than half a unit past the far edge.
    EXPECT_GE(settled, -600.5F);
}

TEST_F(ScrollTest, TheWheelScrollsAOneWayList) {
    scroll_->scrollSensitivity = 50;
    scroll_->movementType = engine::MovementType::Clamped;
    // The wheel goes to what is under the pointer, so the pointer has to be over the view first.
    Move(Centre());
    engine().input().Push(engine::InputEvent::Wheel({0, 2}));
    Step();
    // Only horizontal scrolling is on, so the vertical wheel drives it: 2 * 50 = 100 to the left.
    EXPECT_NEAR(x(), -100, 1e-3);
    engine().input().Push(engine::InputEvent::Wheel({0, -5}));
    Step();
    // The wheel now asks for 5 * 50 = 250 the other way, but only 100 is left before the edge.
    EXPECT_NEAR(x(), 0, 1e-3);
}

}  // namespace

// What the monkey may tap while an ad's page covers the game, through the real game's start.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/monkey_controls.h"
#include "app/run_game.h"
#include "button_scene.h"
#include "engine/core/engine.h"
#include "engine/platform/simulated_platform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_raycast.h"
#include "support/sandbox.h"

namespace {

using engine::platform::AdScreen;

using app_test::kButtonScene;

// Keeps the order of the controls, so the comparisons below are order-sensitive.
std::vector<std::string> Names(const std::vector<app::TappableControl>& controls) {
    std::vector<std::string> out;
    for (const auto& c : controls) {
        out.push_back(c.name);
    }
    return out;
}

// One kind of ad page per run. Kind and countdown are fed to the simulated screen, while
// closableAtOnce is only the expected outcome and is never passed to it.
struct PageCase {
    AdScreen::Kind kind;
    double countdown;     // real seconds
    bool closableAtOnce;  // the close button is there from the first frame
    const char* description;
};

// Prepares a sandbox whose start-up scene is the one-button scene, with the transition UI copied
// from the source assets, and options for a headless run on it.
class MonkeyControls : public ::testing::TestWithParam<PageCase> {
  protected:
    void SetUp() override {
        // CopyTransitionUi answers with a text, and anything but an empty one stops the set-up
        // here.
        ASSERT_EQ(folders_.CopyTransitionUi(PONDHOP_SOURCE_ASSETS), "");
        folders_.Asset("Scenes/InitScene.json", kButtonScene);
        options_.engine.assetsDir = folders_.assetsDir();
        options_.engine.dataDir = folders_.dataDir();
        options_.engine.headless = true;
        options_.engine.fixedDt = 0.05;
        // 80 frames of 0.05 s make 4 s, and the last scripted step is at frame 45, so the run ends
        // well after it.
        options_.engine.frames = 80;
    }

    testing_support::Sandbox folders_{0.05};
    app::CommandLine options_;
};

// A page takes every tap: its close button, once there, is the one control, and a tap on
// it gives the game back.
TEST_P(MonkeyControls, APageLeavesOnlyItsCloseButtonAndATapThereEndsIt) {
    // The script runs inside the game: a Render hook acts at chosen frames and writes into these
    // locals, which are checked once RunGame has returned. Frame 5 opens the page, 7 looks at it
    // early, 40 and 41 tap its button, and 45 looks at the game again.
    const PageCase& page = GetParam();
    std::vector<std::string> before, opened, counted, after;
    std::optional<engine::RectF> button;
    std::optional<engine::RectF> listed;
    bool closed = false;
    std::string reached;
    // Starts true so that the check below fails if frame 5 never comes.
    bool missed = true;
    ASSERT_EQ(app::RunGame(options_,
                           [&](engine::Engine& engine) {
                               // The init-capture binds to the engine itself, because the hook
                               // runs long after the outer lambda and its parameter are gone.
                               engine.AddHook(engine::Phase::Render, [&, &engine = engine] {
                                   auto* services =
                                       engine::platform::SimulatedPlatform::Find(engine);
                                   AdScreen& ads = services->simulatedAds().screen();
                                   auto frame = engine.time().frameCount();
                                   if (frame == 5) {
                                       auto controls = app::TappableControls(engine);
                                       before = Names(controls);
                                       // What a tap reaches, wherever on the control it is.
                                       if (!controls.empty()) {
                                           // Probes 2 units in from the rectangle's corner rather
                                           // than at its centre, to show that the edge of a
                                           // control counts too.
                                           const engine::RectF& r = controls.front().rect;
                                           auto at = app::ControlAt(engine, {r.x + 2, r.y + 2});
                                           reached = at ? app::Describe(*at) : "";
                                       }
                                       // (1, 1) is next to the screen's corner, away from the
                                       // button in the middle.
                                       missed = app::ControlAt(engine, {1, 1}).has_value();
                                       AdScreen::Page shown;
                                       shown.kind = page.kind;
                                       shown.countdown = page.countdown;
                                       // Runs when the page closes, still within RunGame, so the
                                       // reference to the local is valid.
                                       shown.closed = [&closed] { closed = true; };
                                       ASSERT_TRUE(ads.Present(std::move(shown)));
                                   } else if (frame == 7) {
                                       // Only two frames, 0.1 s, after opening: too early for a
                                       // countdown of 1 s to have run out.
                                       opened = Names(app::TappableControls(engine));
                                   } else if (frame == 40) {
                                       // 35 frames after opening, 1.75 s at this step: the
                                       // interstitial's 1 s is over, the rewarded page's 5 s is
                                       // not. The close button is expected in both cases.
                                       auto controls = app::TappableControls(engine);
                                       counted = Names(controls);
                                       button = ads.closeButton();
                                       if (!controls.empty()) {
                                           listed = controls.front().rect;
                                           // The press goes in now and the release on the next
                                           // frame, so that the game sees them as two separate
                                           // steps of one tap.
                                           engine.input().Push(engine::InputEvent::Pointer(
                                               engine::InputEventKind::PointerDown,
                                               controls.front().center));
                                       }
                                   } else if (frame == 41) {
                                       // The page may change between the frames, so the release
                                       // uses the rectangle kept from frame 40. If nothing was
                                       // listed it goes to (0, 0), and the assertion on `listed`
                                       // fails later.
                                       engine.input().Push(engine::InputEvent::Pointer(
                                           engine::InputEventKind::PointerUp,
                                           {listed ? listed->x + listed->w / 2 : 0,
                                            listed ? listed->y + listed->h / 2 : 0}));
                                   } else if (frame == 45) {
                                       // Four frames after the release, which leaves the game time
                                       // to take its taps back.
                                       after = Names(app::TappableControls(engine));
                                   }
                               });
                           }),
              0);
    using Names_ = std::vector<std::string>;
    EXPECT_EQ(before, Names_{"PlayBtn"});
    EXPECT_EQ(reached, "PlayBtn");
    EXPECT_FALSE(missed) << "a tap off every control reaches none";
    EXPECT_EQ(opened, page.closableAtOnce ? Names_{app::kAdCloseControl} : Names_{})
        << page.description;
    EXPECT_EQ(counted, Names_{app::kAdCloseControl}) << page.description;
    // Both optionals are dereferenced next, so the test stops here if either is empty.
    ASSERT_TRUE(button && listed);
    // The listed control has to lie exactly where the ad screen reports its own close button.
    EXPECT_EQ(button->x, listed->x);
    EXPECT_EQ(button->y, listed->y);
    EXPECT_EQ(button->w, listed->w);
    EXPECT_TRUE(closed) << "the tap closed the page";
    EXPECT_EQ(after, Names_{"PlayBtn"});
}

// The two cases differ in when the close button appears: after the countdown, or from the first
// frame although 5 s are still to run.
INSTANTIATE_TEST_SUITE_P(Pages, MonkeyControls,
                         ::testing::Values(PageCase{AdScreen::Kind::Interstitial, 1.0, false,
                                                    "an interstitial counts down first"},
                                           PageCase{AdScreen::Kind::Rewarded, 5.0, true,
                                                    "a rewarded ad may be left at once"}),
                         [](const auto& param) {
                             // The name becomes part of the test's name and must be unique within
                             // the suite, so a second case of the same kind would need a longer
                             // name.
                             return param.param.kind == AdScreen::Kind::Rewarded ? "Rewarded"
                                                                                 : "Interstitial";
                         });

// A button whose middle lies under a panel that takes rays but no taps: a tap on the part
// that shows still reaches the button, and is kept as a tap on it (a tap on the debug panel's
// wipe button went unnamed so, and the wiped progress counted as lost).
constexpr const char* kCoveredButtonScene = R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [
        {"name": "PlayBtn", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 120]}, {"type": "Image"},
            {"type": "Button"}],
         "children": [{"name": "Label", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 120]},
            {"type": "Text", "text": "Play", "raycastTarget": false}]}]},
        {"name": "Cover", "components": [
            {"type": "RectTransform", "sizeDelta": [100, 200]}, {"type": "Image"}]}]}]})";

// Both rectangles share a centre: the button is 300 wide and the cover 100, so the cover hides the
// middle and leaves 100 free on either side. Listing goes by a control's centre, whereas ControlAt
// goes by the point tapped, so the button is missing from the list and can still be hit.
TEST(MonkeyControlAt, ATapOnTheUncoveredPartOfAButtonIsATapOnIt) {
    testing_support::Sandbox folders{0.05};
    ASSERT_EQ(folders.CopyTransitionUi(PONDHOP_SOURCE_ASSETS), "");
    folders.Asset("Scenes/InitScene.json", kCoveredButtonScene);
    app::CommandLine options;
    options.engine.assetsDir = folders.assetsDir();
    options.engine.dataDir = folders.dataDir();
    options.engine.headless = true;
    options.engine.fixedDt = 0.05;
    options.engine.frames = 10;
    std::vector<std::string> listed;
    std::string onTheSide, onTheCover;
    ASSERT_EQ(app::RunGame(
                  options,
                  [&](engine::Engine& engine) {
                      engine.AddHook(engine::Phase::Render, [&, &engine = engine] {
                          if (engine.time().frameCount() != 5) {
                              return;
                          }
                          listed = Names(app::TappableControls(engine));
                          // transform() hands back the general type, and screenRect needs the UI
                          // one. The pointer cast gives null for any other kind, which the
                          // assertion catches.
                          auto* play = dynamic_cast<engine::RectTransform*>(
                              &engine.world().Find("PlayBtn")->transform());
                          ASSERT_TRUE(play);
                          engine::Vec2 middle = engine::ScreenCenterOf(*play);
                          // 2 units in from the left edge at mid height, well clear of the cover.
                          auto side = app::ControlAt(engine, {play->screenRect().x + 2, middle.y});
                          onTheSide = side ? app::Describe(*side) : "none";
                          auto cover = app::ControlAt(engine, middle);
                          onTheCover = cover ? app::Describe(*cover) : "none";
                      });
                  }),
              0);
    EXPECT_EQ(listed, std::vector<std::string>{}) << "its centre is under the cover";
    // Describe adds the text of the button's label in quotes; the plain button of the other scene
    // has none and is described by its name alone. The label takes no rays, so it does not stand
    // in the way of the tap.
    EXPECT_EQ(onTheSide, "PlayBtn \"Play\"");
    EXPECT_EQ(onTheCover, "none") << "the cover takes the ray and handles nothing";
}

}  // namespace

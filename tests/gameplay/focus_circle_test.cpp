// The light circle of a level played in the real game, headless: the focus manager works only
// with the circle the HUD hands over, and that is the only circle there is.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "gameplay/focus_mgr.h"
#include "gameplay/frog.h"
#include "gameplay/game_mgr.h"
#include "level_run.h"
#include "screens/game_panel.h"

namespace {

// What the frames of the level showed, read at the end of every frame.
struct Seen {
    int framesBeforeHandOver = 0;  // level frames with the pointer held before the HUD's circle
    bool selectedBeforeHandOver = false;
    bool otherCircleInUse = false;  // the focus manager held a circle that is not the HUD's
    int framesWithHud = 0;
    int mostCircles = 0;  // light-circle images, shown or not, in one frame once the HUD is up
    int leastCircles = 1 << 20;
    int mostShown = 0;
    int framesShownWhilePlaying = 0;
    int framesPaused = 0;
    int mostShownWhilePaused = 0;
};

// The level's first frog, held from before the level starts: 80 pixels a world unit on the
// 1280 x 720 screen, the camera at the origin.
constexpr float kFrogX = -2.2F;
constexpr float kFrogY = -0.6F;
constexpr float kPixelsPerUnit = 80;

std::string OnFrog(const char* pointer) {
    return "{\"pointer\": \"" + std::string(pointer) + "\", \"screen\": [" +
           std::to_string(640 + kFrogX * kPixelsPerUnit) + ", " +
           std::to_string(360 + kFrogY * kPixelsPerUnit) + "]}\n";
}

void Watch(engine::Engine& e, Seen& seen) {
    GameMgr* gm = e.world().FindObjectOfType<GameMgr>();
    auto* focus = e.world().FindObjectOfType<FocusMgr>();
    if (!gm || !focus) {
        return;
    }
    int circles = 0;
    int shown = 0;
    for (engine::Image* image : e.world().FindObjectsOfType<engine::Image>(true)) {
        if (image->gameObject().name() == "LightCircle") {
            ++circles;
            shown += image->gameObject().activeInHierarchy() ? 1 : 0;
        }
    }
    auto* hud = e.world().FindObjectOfType<GamePanel>();
    engine::Image* handed = focus->LightCircle();
    if (!hud || !handed || !handed->transform().IsChildOf(hud->transform())) {
        if (e.input().GetPointer()) {
            ++seen.framesBeforeHandOver;
        }
        for (Frog* frog : e.world().FindObjectsOfType<Frog>()) {
            seen.selectedBeforeHandOver = seen.selectedBeforeHandOver || frog->isSelected;
        }
        seen.otherCircleInUse = seen.otherCircleInUse || handed;
        return;
    }
    ++seen.framesWithHud;
    seen.mostCircles = std::max(seen.mostCircles, circles);
    seen.leastCircles = std::min(seen.leastCircles, circles);
    seen.mostShown = std::max(seen.mostShown, shown);
    if (gm->IsPaused()) {
        ++seen.framesPaused;
        seen.mostShownWhilePaused = std::max(seen.mostShownWhilePaused, shown);
    } else if (shown == 1) {
        ++seen.framesShownWhilePlaying;
    }
}

TEST(FocusCircle, OnlyTheHudsCircleExistsAndNothingIsSelectedBeforeItIsHandedOver) {
    level_test::LevelRun run("Level1", 1.0 / 60);
    run.options.engine.frames = 60 * 30;
    std::string steps =
        OnFrog("down") +
        "{\"waitScene\": \"Level1\", \"timeout\": 5}\n"
        "{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n{\"wait\": 0.5}\n" +
        OnFrog("up") +
        "{\"wait\": 0.2}\n{\"click\": \"PauseBtn\"}\n{\"waitObject\": \"ResumeBtn\", \"timeout\": "
        "5}\n"
        "{\"wait\": 0.5}\n{\"click\": \"ResumeBtn\"}\n{\"wait\": 0.5}\n{\"quit\": 0}\n";
    run.Script(steps);
    Seen seen;
    ASSERT_EQ(run.Run([&seen](engine::Engine& e) {
        e.AddHook(engine::Phase::Render, [&e, &seen] { Watch(e, seen); });
    }),
              0)
        << run.Log();
    EXPECT_GT(seen.framesBeforeHandOver, 0) << "the level ran a frame before its HUD was shown";
    EXPECT_FALSE(seen.selectedBeforeHandOver);
    EXPECT_FALSE(seen.otherCircleInUse);
    ASSERT_GT(seen.framesWithHud, 0);
    EXPECT_EQ(seen.mostCircles, 1);
    EXPECT_EQ(seen.leastCircles, 1);
    EXPECT_EQ(seen.mostShown, 1);
    EXPECT_GT(seen.framesShownWhilePlaying, 0);
    EXPECT_GT(seen.framesPaused, 0);
    EXPECT_EQ(seen.mostShownWhilePaused, 0) << "the HUD hides its circle while paused";
}

// A finger's circle shows while it touches and goes when it lifts; a mouse's stays where the
// mouse is, held or not.
TEST(FocusCircle, ALiftedFingerLeavesNoCircleAndAMouseKeepsIt) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "finger" : "mouse");
        level_test::LevelRun run("Level1", 1.0 / 60);
        run.options.engine.frames = 60 * 20;
        std::string finger = touch ? ", \"touch\": true}" : "}";
        auto at = [&](const char* pointer) {
            std::string step = OnFrog(pointer);
            return step.substr(0, step.size() - 2) + finger + "\n";
        };
        run.Script(
            "{\"waitScene\": \"Level1\", \"timeout\": 5}\n"
            "{\"waitObject\": \"PauseBtn\", \"timeout\": 5}\n{\"wait\": 0.5}\n" +
            at("down") + "{\"wait\": 0.3}\n" + at("up") + "{\"wait\": 0.5}\n{\"quit\": 0}\n");
        bool held = false;  // the pointer has been held in this level
        bool shownWhileHeld = false;
        bool shownAfterLift = false;
        ASSERT_EQ(run.Run([&](engine::Engine& e) {
            e.AddHook(engine::Phase::Render, [&] {
                auto* focus = e.world().FindObjectOfType<FocusMgr>();
                engine::Image* circle = focus ? focus->LightCircle() : nullptr;
                if (!circle || !e.world().FindObjectOfType<GamePanel>()) {
                    return;
                }
                bool shown = circle->gameObject().activeInHierarchy();
                if (e.input().GetPointer()) {
                    held = true;
                    shownWhileHeld = shownWhileHeld || shown;
                } else if (held) {
                    shownAfterLift = shownAfterLift || shown;
                }
            });
        }),
                  0)
            << run.Log();
        EXPECT_TRUE(shownWhileHeld);
        EXPECT_EQ(shownAfterLift, !touch);
    }
}

}  // namespace

/*
 * Checks how the render system deals with SDL: refusing a window where there is no display,
 * turning SDL events into input, focus, hidden time and quitting, and being installed a second
 * time. The event tests push made-up events into SDL's queue, and the next Step is what reads
 * them, so each check comes after a Step. SDL counts y down from the top while the engine counts
 * up from the bottom of a 1280 by 720 view, so expected heights are 720 less SDL's.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "support/env_scope.h"

namespace {

using namespace render_test;

using testing_support::EnvScope;

class Display : public RenderFixture {};

TEST_F(Display, AWindowNeedsARealDisplay) {
    // `driver` is the value of SDL_VIDEODRIVER, with nullopt for not set at all; `reason` is the
    // part of the error that tells the cases apart.
    struct Case {
        std::optional<std::string> driver;
        std::string reason;
    };
    // SDL can start its offscreen and dummy drivers without any screen, so SDL's own success is
    // not enough: they are turned down when a real window is asked for.
    for (const Case& c :
         {Case{std::nullopt, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
          Case{"offscreen", "no display found"}, Case{"dummy", "no display found"}}) {
        EnvScope display("DISPLAY", std::nullopt);
        EnvScope wayland("WAYLAND_DISPLAY", std::nullopt);
        EnvScope driver("SDL_VIDEODRIVER", c.driver);
        try {
            // Empty options ask for a window, in contrast to the headless install that render()
            // does.
            engine::RenderSystem::Install(engine(), {});
            ADD_FAILURE() << "a window opened with driver " << c.driver.value_or("none");
        } catch (const engine::DisplayUnavailable& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // A failed install leaves nothing registered, so a later one starts clean.
        EXPECT_EQ(engine::RenderSystem::Find(engine()), nullptr);
    }
    // Headless still works afterwards, whatever the environment says.
    EnvScope driver("SDL_VIDEODRIVER", "dummy");
    engine::RenderSystem& headless = render();
    EXPECT_EQ(engine::RenderSystem::Find(engine()), &headless);
}

TEST_F(Display, WindowEventsReachTheEngineInViewPixels) {
    render();
    // SDL copies the event into its queue, so passing a local is fine. It returns 1 when the event
    // was queued and 0 when a filter dropped it, so anything but 1 means the check that follows
    // would test nothing.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 700;
    push(down);
    Step();
    EXPECT_TRUE(engine().input().GetPointerDown());
    // 720 - 700 = 20.
    EXPECT_EQ(engine().input().pointerPosition(), (engine::Vec2{100, 20}));

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 1279;
    move.motion.y = 0;
    push(move);
    // Copied from the press to keep the left button. Motion, release, key and text are all read in
    // the one Step below, and none may hide another.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 1279;
    up.button.y = 0;
    push(up);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_AC_BACK;
    push(back);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // A character of several UTF-8 bytes, which has to arrive whole.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "한");
    push(typed);
    Step();
    EXPECT_TRUE(engine().input().GetPointerUp());
    // The top row of the window, y = 0 in SDL, is 720 here.
    EXPECT_EQ(engine().input().pointerPosition(), (engine::Vec2{1279, 720}));
    EXPECT_TRUE(engine().input().GetBackKeyDown());
    EXPECT_EQ(engine().input().inputString(), "한");

    SDL_Event escape = back;
    escape.key.keysym.sym = SDLK_ESCAPE;
    escape.key.repeat = 1;  // a held key is one press
    push(escape);
    Step();
    EXPECT_FALSE(engine().input().GetBackKeyDown());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    Step();
    // A quit event only raises a flag; the engine still runs and can be asked.
    EXPECT_TRUE(engine().quitRequested());
}

// What a phone's SDL sends: fingers at window fractions, with the mouse events SDL makes of
// them; the application's going to the background and back, besides the window's focus.
TEST_F(Display, TheFirstFingerIsThePointerAndTheBackgroundTakesTheFocus) {
    // Keeps each call and its value in order, so a focus change reported twice shows up as an
    // extra entry.
    struct FocusProbe : engine::Component {
        std::vector<bool> seen;
        void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
    };
    render();
    auto& probe = engine::CreateGameObject("Probe").AddComponent<FocusProbe>();
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    // Positions are fractions of the window, from 0 to 1, with y down from the top. The id tells
    // fingers apart.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };
    // The mouse event SDL makes out of a touch, in pixels. SDL_TOUCH_MOUSEID marks it as such,
    // which is how it can be told from a real mouse.
    auto touchMouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    };
    Step();
    probe.seen.clear();  // whatever the window reported when it opened
    finger(SDL_FINGERDOWN, 7, 0.25F, 0.5F);
    // The same spot as the finger: 0.25 of 1280 is 320, and 0.5 of 720 is 360.
    touchMouse(SDL_MOUSEBUTTONDOWN, 320, 360);
    finger(SDL_FINGERDOWN, 8, 0.9F, 0.1F);  // a second finger: not followed
    Step();
    EXPECT_TRUE(engine().input().GetPointerDown());
    EXPECT_EQ(engine().input().pointerPosition(), (engine::Vec2{320, 360}));

    finger(SDL_FINGERMOTION, 8, 0.9F, 0.9F);
    finger(SDL_FINGERMOTION, 7, 0.5F, 0.25F);
    Step();
    EXPECT_TRUE(engine().input().GetPointer());
    // Finger 7 is at half the width, 640, and a quarter down, 180 from the top, so 720 - 180 =
    // 540. Finger 8 moved in the same frame and changes nothing.
    EXPECT_EQ(engine().input().pointerPosition(), (engine::Vec2{640, 540}));

    finger(SDL_FINGERUP, 8, 0.9F, 0.9F);
    Step();
    EXPECT_TRUE(engine().input().GetPointer()) << "the second finger lifting ends nothing";
    finger(SDL_FINGERUP, 7, 0.5F, 0.25F);
    touchMouse(SDL_MOUSEBUTTONUP, 640, 180);
    Step();
    EXPECT_TRUE(engine().input().GetPointerUp());
    EXPECT_FALSE(engine().input().GetPointer());

    SDL_Event event{};
    // Two background events and the window's own loss of focus come in one frame, and the
    // component may hear of it only once.
    for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND}) {
        event.type = type;
        push(event);
    }
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(event);
    Step();
    EXPECT_EQ(probe.seen, std::vector<bool>{false}) << "one loss of focus, however reported";
    for (Uint32 type : {SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND}) {
        event.type = type;
        push(event);
    }
    Step();
    // Coming to the foreground is enough to give the focus back; no window focus event is sent
    // here.
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, true}));

    Asset("Resources/Sprites/Red.svg", Svg(10, 10, "#ff0000"));
    // The file was written while the engine was already running, so the resources have to look
    // again to know it.
    engine().resources().Rescan();
    // The result is held only for this statement. Afterwards nothing uses the sprite, which makes
    // it the one resource the low memory event releases.
    ASSERT_TRUE(engine().resources().Get("Sprites/Red"));
    event = {};
    event.type = SDL_APP_LOWMEMORY;
    push(event);
    Step();
    EXPECT_TRUE(log().Contains("the system is low on memory: 1 unused resources released"));
}

TEST_F(Display, InstallingAgainReplacesTheRenderSystem) {
    Asset("Resources/Sprites/Red.svg", Svg(100, 100, "#ff0000"));
    AddCamera();
    // Set up before the second install, so the sprite has to carry over to the new system. At the
    // world's origin it covers the view's middle, (640, 360).
    AddSprite("Sprites/Red", {0, 0});
    auto& second = engine::RenderSystem::Install(engine(), {.headless = true});
    EXPECT_EQ(engine::RenderSystem::Find(engine()), &second);
    Step();
    // The renderer made before is still drawn, by the new system.
    EXPECT_TRUE(SameColor(second.ReadPixel(640, 360), kRed));
}

// A window minimised or hidden, or an application sent to the background, stops game time
// until it is back; real time goes on.
TEST_F(Display, AHiddenWindowStopsGameTimeTillItIsBack) {
    render();
    // The second value counts only for SDL_WINDOWEVENT; the application events are sent with 0.
    auto push = [](Uint32 type, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    Step();
    // Each pair is a way out of sight and its way back. The last uses one background and one
    // foreground event, so neither needs its companion to take effect.
    for (auto [hide, show] :
         {std::pair{std::pair<Uint32, Uint8>{SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
                    std::pair<Uint32, Uint8>{SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED}},
          std::pair{std::pair<Uint32, Uint8>{SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN},
                    std::pair<Uint32, Uint8>{SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN}},
          std::pair{std::pair<Uint32, Uint8>{SDL_APP_WILLENTERBACKGROUND, 0},
                    std::pair<Uint32, Uint8>{SDL_APP_DIDENTERFOREGROUND, 0}}}) {
        push(hide.first, hide.second);
        // This step takes in the event; the times are read after it, so the five frames that
        // follow are hidden from start to end.
        Step();
        const double game = engine().time().time();
        const double real = engine().time().unscaledTime();
        Step(5);
        EXPECT_TRUE(engine().time().hidden());
        // Compared as equal, since not even a small amount of game time may be added while hidden.
        EXPECT_DOUBLE_EQ(engine().time().time(), game);
        EXPECT_GT(engine().time().unscaledTime(), real);
        push(show.first, show.second);
        Step(5);
        EXPECT_FALSE(engine().time().hidden());
        EXPECT_GT(engine().time().time(), game);
    }
}

}  // namespace

/*
 * Opens the SDL window with its renderer and turns SDL's events into the engine's input.
 * Construction goes from video subsystem to window to renderer, and a failure on the way undoes
 * the earlier steps and throws DisplayUnavailable. Pump then drains the event queue on request:
 * pointer positions pass through ToView into game-view pixels, touches through PumpFinger, and
 * focus changes through PushFocus, which drops repeats. Window events also tell the engine's clock
 * whether the game is hidden and set the flag that asks for a redraw.
 */
#include "engine/render/display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

InputEvent Event(InputEventKind kind, Vec2 screen = {}) {
    InputEvent e{};
    e.kind = kind;
    e.screen = screen;
    return e;
}

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Brings the video subsystem up on a real display, or on the offscreen driver when headless.
void StartVideo(bool headless) {
    if (headless) {
        // Override priority, so that an SDL_VIDEODRIVER in the environment cannot win over
        // headless.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Otherwise SDL backs the offscreen window with an OpenGL texture, which (with no GPU)
        // means Mesa's software rasteriser: many times slower than a plain surface.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    } else {
        // Hints last for the whole process: a headless display made earlier would otherwise leave
        // its overrides in force. Resetting returns to the environment's value, if there is one.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        // SDL would otherwise fall back to drawing nowhere; that is what headless is for.
        if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
            throw DisplayUnavailable("neither DISPLAY nor WAYLAND_DISPLAY is set");
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw DisplayUnavailable(SDL_GetError());
    }
    std::string_view driver = SDL_GetCurrentVideoDriver();
    // Catches what the variables could not show, such as SDL_VIDEODRIVER=dummy, which passes the
    // test above. The subsystem is released here because the throw leaves Display's constructor,
    // and its destructor will not run.
    if (!headless && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable("no display found (SDL's " + std::string(driver) + " driver)");
    }
}

}  // namespace

Display::Display(const std::string& title, WindowSize size, bool headless, bool software)
    : headless_(headless) {
    StartVideo(headless);
    // SDL reads this when a texture is created, so it is set before there is a renderer to create
    // any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto flags = static_cast<Uint32>(SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A width or height of zero or less is raised to 1.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(size.width, 1), std::max(size.height, 1), flags);
    if (!window_) {
        // Copied first, since the clean-up calls may overwrite SDL's error text.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable(error);
    }
    SDL_Renderer* renderer = nullptr;
    // An accelerated renderer that cannot be made is no error: the pointer stays null and the
    // software one is tried next. software_ thus tells what was obtained, not only what was asked
    // for, and ViewFormat relies on it.
    if (!headless && !software) {
        renderer =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        software_ = true;
        renderer =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayUnavailable(error);
    }
    context_ = std::make_shared<RenderContext>(renderer);
}

Display::~Display() {
    // The display's share of the context is given up while the window and the video subsystem
    // still exist; the reverse of the order of construction.
    context_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::pair<int, int> Display::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(context_->renderer, &w, &h);
    return {w, h};
}

ViewRect Display::View() const {
    auto [w, h] = DrawableSize();
    return LetterBox(w, h);
}

std::uint32_t Display::ViewFormat() const {
    // The software renderer converts on every copy unless the view matches the window's
    // surface; GPUs take the common format.
    Uint32 format = software_ ? SDL_GetWindowPixelFormat(window_)
                              : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    // Also covers a software window whose own format SDL cannot tell.
    return format != SDL_PIXELFORMAT_UNKNOWN ? format
                                             : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

// Mouse events come in window units, while the view is laid out in drawable pixels. On a
// high-density display the two differ, for example a window of 800 by 600 with 1600 by 1200
// pixels, so both sizes are asked for at the time of the event.
Vec2 Display::ToView(int x, int y) const {
    int ww = 0;
    int wh = 0;
    int dw = 0;
    int dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(context_->renderer, &dw, &dh);
    return WindowToView({static_cast<float>(x), static_cast<float>(y)},
                        {static_cast<float>(ww), static_cast<float>(wh)},
                        {static_cast<float>(dw), static_cast<float>(dh)}, LetterBox(dw, dh));
}

void Display::ToggleFullscreen() {
    if (headless_) {
        return;
    }
    // The desktop flag contains the bit of plain fullscreen, so either mode counts as full and is
    // left by the next toggle.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(
            window_, full ? 0U : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0) {
        Debug::LogWarning(std::string("fullscreen cannot be switched: ") + SDL_GetError());
    }
}

// The first finger down is the pointer until it lifts; other fingers are not followed.
// The mouse events SDL makes of touches are left out, and so are the touches it makes of
// mouse clicks.
void Display::PumpFinger(const SDL_TouchFingerEvent& finger, Input& input) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    bool down = finger.type == SDL_FINGERDOWN;
    // Only a finger going down can become the pointer. One that was already resting when the first
    // lifted stays ignored until it is lifted and put down again.
    if (down && !finger_) {
        finger_ = finger.fingerId;
    }
    if (!finger_ || *finger_ != finger.fingerId) {
        return;
    }
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide becomes
    // 400, the window units ToView expects.
    Vec2 at = ToView(static_cast<int>(finger.x * static_cast<float>(ww)),
                     static_cast<int>(finger.y * static_cast<float>(wh)));
    InputEventKind kind = down                          ? InputEventKind::PointerDown
                          : finger.type == SDL_FINGERUP ? InputEventKind::PointerUp
                                                        : InputEventKind::PointerMove;
    // Freed only after the id test above, so another finger's lift cannot end the pointer's press.
    if (kind == InputEventKind::PointerUp) {
        finger_.reset();
    }
    InputEvent event = Event(kind, at);
    event.touch = true;
    input.Push(event);
}

void Display::PushFocus(bool focused, Input& input) {
    // focused_ starts empty, so the first report gets through whether it is a gain or a loss.
    if (focused_ != focused) {
        focused_ = focused;
        input.Push(InputEvent::Focus(focused));
    }
}

std::chrono::duration<double> Display::MinDrawInterval() const {
    if (headless_ || std::string_view(SDL_GetCurrentVideoDriver()) == "emscripten") {
        return std::chrono::duration<double>(0);
    }
    SDL_DisplayMode mode{};
    // A refresh rate of 0 means SDL does not know it; 60 is assumed then.
    int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                 ? mode.refresh_rate
                 : 60;
    // Three quarters of a refresh: at 60 Hz 12.5 ms against a period of about 16.7 ms, which
    // leaves room for a loop that comes round slightly early.
    return std::chrono::duration<double>(0.75 / hz);
}

void Display::WaitForEvent(std::chrono::steady_clock::time_point until) {
    // Rounded up, because SDL waits in whole milliseconds: 0.4 ms left would round down to no wait
    // at all, and a caller looping until the time is reached would spin.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() > 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count()));
    }
}

void Display::Pump(Engine& engine) {
    Input& input = engine.input();
    SDL_Event e;
    // Empties the queue in one call, so several events of a kind may reach the input before the
    // next frame.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.Quit(0);
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode key = e.key.keysym.sym;
                // Without the repeat test, holding the key would flip the window back and forth.
                if (key == SDLK_F11 && e.key.repeat == 0) {
                    ToggleFullscreen();
                } else if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && e.key.repeat == 0) {
                    // Escape and a phone's back key give the same event, once per press.
                    input.Push(Event(InputEventKind::BackKey));
                } else if (key == SDLK_BACKSPACE) {
                    // Repeats are let through here, unlike for the other keys, so holding the key
                    // goes on deleting.
                    input.Push(Event(InputEventKind::Backspace));
                } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && e.key.repeat == 0) {
                    input.Push(Event(InputEventKind::Submit));
                }
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent text = Event(InputEventKind::Text);
                // Typed characters come from this event and not from key presses, so the keyboard
                // layout and input methods have already been applied.
                text.text = e.text.text;
                input.Push(text);
                break;
            }
            case SDL_MOUSEWHEEL: {
                InputEvent scroll = Event(InputEventKind::Scroll);
                // As the system delivers it, natural scrolling included.
                scroll.scroll = {e.wheel.preciseX, e.wheel.preciseY};
                input.Push(scroll);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // A touch also arrives as a finger event; taking SDL's mouse copy of it as well
                // would press twice.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    input.Push(Event(InputEventKind::PointerDown, ToView(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    input.Push(Event(InputEventKind::PointerUp, ToView(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                // Sent whether or not a button is held, so hovering moves the pointer too.
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    input.Push(Event(InputEventKind::PointerMove, ToView(e.motion.x, e.motion.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                PumpFinger(e.tfinger, input);
                break;
            // A phone's application going to the background loses the focus, as a window
            // does, and gets it back in the foreground.
            case SDL_APP_WILLENTERBACKGROUND:
                // The game hears of the lost focus before its clock is told that it is hidden.
                PushFocus(false, input);
                engine.time().SetHidden(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                PushFocus(true, input);
                engine.time().SetHidden(false);
                break;
            case SDL_APP_LOWMEMORY: {
                std::size_t released = engine.resources().ReleaseUnused();
                Debug::LogWarning("the system is low on memory: " + std::to_string(released) +
                                  " unused resources released");
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Focus and visibility are kept apart: a window that loses the focus but is
                    // still on screen is not marked hidden.
                    PushFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED, input);
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                           e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    engine.time().SetHidden(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    engine.time().SetHidden(false);
                    // What the window showed before it was hidden may be gone, so an unchanged
                    // picture has to be drawn again.
                    redrawNeeded_ = true;
                }
                // Exposure and resizing ask for a redraw but leave the hidden state as it is.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    redrawNeeded_ = true;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace engine

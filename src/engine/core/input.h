#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class InputEventKind {
    PointerDown,
    PointerMove,
    PointerUp,
    BackKey,
    FocusChanged,
    Scroll,     // `scroll`: wheel steps, y up
    Text,       // `text`: typed characters, UTF-8
    Backspace,  // editing keys for text fields
    Submit,     // Enter
};

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    Vec2 screen;  // pixels of the game view, origin bottom-left, for pointer events
    bool focused = true;
    bool touch = false;  // a pointer event of a finger, not a mouse
    Vec2 scroll;
    std::string text;

    static InputEvent Pointer(InputEventKind kind, Vec2 screen) {
        InputEvent e;
        e.kind = kind;
        e.screen = screen;
        return e;
    }
    static InputEvent Key(InputEventKind kind) {
        InputEvent e;
        e.kind = kind;
        return e;
    }
    static InputEvent Focus(bool focused) {
        InputEvent e = Key(InputEventKind::FocusChanged);
        e.focused = focused;
        return e;
    }
    static InputEvent Wheel(Vec2 steps) {
        InputEvent e = Key(InputEventKind::Scroll);
        e.scroll = steps;
        return e;
    }
    static InputEvent Typed(std::string utf8) {
        InputEvent e = Key(InputEventKind::Text);
        e.text = std::move(utf8);
        return e;
    }
};

// The pointer (mouse or first touch) and the back key, as seen by one frame.
// Window events and input scripts push events; the frame applies them in order.
class Input {
  public:
    void Push(const InputEvent& event) { queue_.push_back(event); }
    // Events pushed that no frame has applied yet.
    bool pending() const { return !queue_.empty(); }

    bool GetPointer() const { return held_; }
    bool GetPointerDown() const { return down_; }
    bool GetPointerUp() const { return up_; }
    // The release of this frame is a hold cut off by a taker, not the player's: nothing is
    // clicked or dropped by it.
    bool GetPointerCancelled() const { return cancelled_; }
    Vec2 pointerPosition() const { return position_; }
    // Whether the pointer is a finger, as of its last event: a lifted finger points nowhere.
    bool pointerIsTouch() const { return touch_; }
    bool GetBackKeyDown() const { return back_; }
    Vec2 scrollDelta() const { return scroll_; }
    // Characters typed this frame, and the editing keys pressed.
    const std::string& inputString() const { return text_; }
    int backspaces() const { return backspaces_; }
    bool submitted() const { return submit_; }

    // Something drawn over the game (a full-screen ad) may take pointer, wheel and back-key
    // events while it is up, so that they don't reach the game beneath. The newest taker is
    // asked first; an event it returns true for is used up. A hold the game had when a taker
    // comes ends in the next frame the game sees, as a cancelled release (a phone cancels the
    // touch when another screen comes up); the player's own release then goes to the taker.
    // Takers run on the main thread, inside BeginFrame, and may add or remove takers.
    using Taker = std::function<bool(const InputEvent&)>;
    int AddTaker(Taker taker) {
        takers_.emplace_back(++lastTaker_, std::move(taker));
        cancelHold_ = cancelHold_ || held_;
        return lastTaker_;
    }
    void RemoveTaker(int id) {
        std::erase_if(takers_, [id](const auto& t) { return t.first == id; });
    }

    // Applies queued events for a new frame. A press and its release in one frame
    // would be invisible to code that polls, so an up waits for the next frame; and a frame
    // reports one pointer position, so pointer events after a release wait for the next frame
    // too, or the release would be reported where the next tap lands.
    // Returns the focus changes seen, in order, through `onFocus`.
    template <class OnFocus>
    void BeginFrame(OnFocus&& onFocus) {
        down_ = up_ = back_ = submit_ = cancelled_ = false;
        scroll_ = {};
        text_.clear();
        backspaces_ = 0;
        if (std::exchange(cancelHold_, false) && held_) {
            held_ = false;
            up_ = cancelled_ = true;
        }
        while (!queue_.empty()) {
            const InputEvent& e = queue_.front();
            if (Offer(e)) {
                queue_.pop_front();
                continue;
            }
            if ((e.kind == InputEventKind::PointerUp && down_) ||
                (up_ && (e.kind == InputEventKind::PointerDown ||
                         e.kind == InputEventKind::PointerMove))) {
                break;
            }
            switch (e.kind) {
                case InputEventKind::PointerDown:
                    if (!held_) {
                        down_ = true;
                    }
                    held_ = true;
                    position_ = e.screen;
                    touch_ = e.touch;
                    break;
                case InputEventKind::PointerMove:
                    position_ = e.screen;
                    touch_ = e.touch;
                    break;
                case InputEventKind::PointerUp:
                    if (held_) {
                        up_ = true;
                    }
                    held_ = false;
                    position_ = e.screen;
                    touch_ = e.touch;
                    break;
                case InputEventKind::BackKey:
                    back_ = true;
                    break;
                case InputEventKind::FocusChanged:
                    onFocus(e.focused);
                    break;
                case InputEventKind::Scroll:
                    scroll_ += e.scroll;
                    break;
                case InputEventKind::Text:
                    text_ += e.text;
                    break;
                case InputEventKind::Backspace:
                    ++backspaces_;
                    break;
                case InputEventKind::Submit:
                    submit_ = true;
                    break;
            }
            queue_.pop_front();
        }
    }

  private:
    bool Offer(const InputEvent& e) {
        bool offered = e.kind == InputEventKind::PointerDown ||
                       e.kind == InputEventKind::PointerMove ||
                       (e.kind == InputEventKind::PointerUp && !held_) ||
                       e.kind == InputEventKind::Scroll || e.kind == InputEventKind::BackKey;
        if (!offered || takers_.empty()) {
            return false;
        }
        auto snapshot = takers_;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            if (it->second(e)) {
                return true;
            }
        }
        return false;
    }

    std::deque<InputEvent> queue_;
    std::vector<std::pair<int, Taker>> takers_;
    int lastTaker_ = 0;
    Vec2 position_;
    bool held_ = false;
    bool touch_ = false;
    bool down_ = false;
    bool up_ = false;
    bool cancelled_ = false;
    bool cancelHold_ = false;
    bool back_ = false;
    bool submit_ = false;
    Vec2 scroll_;
    std::string text_;
    int backspaces_ = 0;
};

}  // namespace engine

#pragma once

#include <deque>

#include "engine/core/math.h"

namespace engine {

enum class InputEventKind { PointerDown, PointerMove, PointerUp, BackKey, FocusChanged };

struct InputEvent {
    InputEventKind kind;
    Vec2 screen;  // pixels, origin bottom-left, for pointer events
    bool focused = true;
};

// The pointer (mouse or first touch) and the back key, as seen by one frame.
// Window events and input scripts push events; the frame applies them in order.
class Input {
  public:
    void Push(const InputEvent& event) { queue_.push_back(event); }

    bool GetPointer() const { return held_; }
    bool GetPointerDown() const { return down_; }
    bool GetPointerUp() const { return up_; }
    Vec2 pointerPosition() const { return position_; }
    bool GetBackKeyDown() const { return back_; }

    // Applies queued events for a new frame. A press and its release in one frame
    // would be invisible to code that polls, so an up waits for the next frame.
    // Returns the focus changes seen, in order, through `onFocus`.
    template <class OnFocus>
    void BeginFrame(OnFocus&& onFocus) {
        down_ = up_ = back_ = false;
        while (!queue_.empty()) {
            const InputEvent& e = queue_.front();
            if (e.kind == InputEventKind::PointerUp && down_) {
                break;
            }
            switch (e.kind) {
                case InputEventKind::PointerDown:
                    if (!held_) {
                        down_ = true;
                    }
                    held_ = true;
                    position_ = e.screen;
                    break;
                case InputEventKind::PointerMove:
                    position_ = e.screen;
                    break;
                case InputEventKind::PointerUp:
                    if (held_) {
                        up_ = true;
                    }
                    held_ = false;
                    position_ = e.screen;
                    break;
                case InputEventKind::BackKey:
                    back_ = true;
                    break;
                case InputEventKind::FocusChanged:
                    onFocus(e.focused);
                    break;
            }
            queue_.pop_front();
        }
    }

  private:
    std::deque<InputEvent> queue_;
    Vec2 position_;
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    bool back_ = false;
};

}  // namespace engine
